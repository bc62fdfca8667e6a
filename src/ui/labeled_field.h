// A caption in the small caption style directly above one control.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace kelm {

class LabeledField : public QWidget {
 public:
  // Takes ownership of `child`.
  LabeledField(const QString& label, QWidget* child, QWidget* parent = nullptr);

  QString label() const;
  void setLabel(const QString& label);
  QWidget* child() const { return child_; }

 private:
  QLabel* label_;
  QWidget* child_;
};

}  // namespace kelm
