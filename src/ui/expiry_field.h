// The expiry date as GS1 writes it (YYMMDD, day 00 meaning the month's end), typed or picked from
// a calendar.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>

namespace kelm {

class PlainTextField;

// A picked date as GS1's YYMMDD.
QString gs1Date(const QDate& date);

class ExpiryField : public QWidget {
 public:
  using OnChanged = std::function<void(const QString&)>;

  explicit ExpiryField(OnChanged onChanged, QWidget* parent = nullptr);

  void setValue(const QString& value);
  PlainTextField* entry() const { return entry_; }
  // Shows the calendar; a date clicked there becomes the value.
  void pickDate();

 private:
  PlainTextField* entry_;
  OnChanged onChanged_;
};

}  // namespace kelm
