#include "ui/labeled_field.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/form_style.h"

namespace kelm {

LabeledField::LabeledField(const QString& label, QWidget* child, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), child_(child) {
  label_->setFont(form_style::smallCaptionFont(label_->font()));
  label_->setTextFormat(Qt::PlainText);
  // No buddy: captions such as "Gap between 1D & 2D (mm)" must keep their ampersand.
  child->setAccessibleName(label);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  layout->addWidget(label_);
  layout->addWidget(child);
}

QString LabeledField::label() const {
  return label_->text();
}

void LabeledField::setLabel(const QString& label) {
  if (label_->text() == label) return;
  label_->setText(label);
  child_->setAccessibleName(label);
}

}  // namespace kelm
