// A single-line numeric entry with an optional unit shown at its trailing end. It keeps no value
// of its own: every edit that means a number is reported, and the owner gives the value back.
#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>

class QLabel;

namespace kelm {

class NumberField : public QLineEdit {
 public:
  using OnChanged = std::function<void(double)>;

  NumberField(double value, OnChanged onChanged, const QString& suffix = {},
              QWidget* parent = nullptr);

  // The value from the owner. The text is replaced by its formatted form unless it already means
  // exactly this value, in which case text, cursor and selection stay as they are.
  void setValue(double value);

  QString suffix() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void report(const QString& text) const;
  void placeSuffix();

  OnChanged onChanged_;
  QLabel* suffix_ = nullptr;
};

}  // namespace kelm
