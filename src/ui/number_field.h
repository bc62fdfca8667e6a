// A single-line numeric entry with an optional unit shown at its trailing end. It keeps no value
// of its own: every edit that means a number is reported, and the owner gives the value back.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;

namespace kelm {

class NumberField : public QLineEdit {
 public:
  using OnChanged = std::function<void(double)>;
  using OnWholeChanged = std::function<void(std::int64_t)>;

  NumberField(double value, OnChanged onChanged, const QString& suffix = {},
              QWidget* parent = nullptr);
  // A whole-number row: integer text is read and shown exactly, to all 19 digits.
  NumberField(std::int64_t value, OnWholeChanged onChanged, QWidget* parent = nullptr);

  // The value from the owner. The text is replaced by its formatted form unless it already means
  // exactly this value, in which case text, cursor and selection stay as they are.
  void setValue(double value);
  void setWholeValue(std::int64_t value);

  QString suffix() const;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void report(const QString& text) const;
  void placeSuffix();

  OnChanged onChanged_;
  OnWholeChanged onWholeChanged_;
  QLabel* suffix_ = nullptr;
};

}  // namespace kelm
