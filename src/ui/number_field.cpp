/*
 * Implements a line edit that reports parsed numbers through one of two callbacks, chosen by the
 * constructor: onChanged_ for decimals or onWholeChanged_ for whole numbers. Only textEdited
 * reaches report, so setValue and setWholeValue can rewrite the text without it echoing back as an
 * edit. An optional suffix label sits inside the right edge and is placed again on each resize,
 * with a text margin so typing never runs under it.
 */
#include "ui/number_field.h"

#include <QLabel>
#include <utility>

#include "ui/field_history_keys.h"
#include "ui/number_field_text.h"

namespace kelm {
namespace {
// Pixels between the suffix and the right edge, also added to the right text margin.
constexpr int kSuffixGap = 6;
}  // namespace

NumberField::NumberField(double value, OnChanged onChanged, const QString& suffix, QWidget* parent)
    : QLineEdit(QString::fromStdString(number_field::fmt(value)), parent),
      onChanged_(std::move(onChanged)) {
  if (!suffix.isEmpty()) {
    suffix_ = new QLabel(suffix, this);
    suffix_->setForegroundRole(QPalette::PlaceholderText);
    suffix_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeSuffix();
  }
  // Only the user's edits are reported; text the owner writes back is not an edit.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { report(text); });
}

NumberField::NumberField(std::int64_t value, OnWholeChanged onChanged, QWidget* parent)
    : QLineEdit(QString::number(value), parent), onWholeChanged_(std::move(onChanged)) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { report(text); });
}

void NumberField::setWholeValue(std::int64_t value) {
  if (number_field::keepsWholeText(text().toStdString(), value)) return;
  setText(QString::number(value));
}

void NumberField::setValue(double value) {
  if (number_field::keepsText(text().toStdString(), value)) return;
  setText(QString::fromStdString(number_field::fmt(value)));
}

QString NumberField::suffix() const {
  return suffix_ != nullptr ? suffix_->text() : QString();
}

void NumberField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  placeSuffix();
}

void NumberField::report(const QString& text) const {
  // The whole-number constructor leaves onChanged_ empty, so this check must come first. Text that
  // parses to nothing, such as "-", is not reported.
  if (onWholeChanged_) {
    if (const auto whole = number_field::parseWhole(text.toStdString())) onWholeChanged_(*whole);
    return;
  }
  if (const auto number = number_field::parse(text.toStdString())) onChanged_(*number);
}

void NumberField::placeSuffix() {
  if (suffix_ == nullptr) return;
  const QSize size = suffix_->sizeHint();
  suffix_->setGeometry(width() - size.width() - kSuffixGap, (height() - size.height()) / 2,
                       size.width(), size.height());
  // For example, a 20-pixel-wide suffix gives a right text margin of 26.
  setTextMargins(0, 0, size.width() + kSuffixGap, 0);
}

bool NumberField::event(QEvent* event) {
  // Events that leavesHistoryKeysToWindow claims are consumed here as handled; all others go to
  // QLineEdit.
  if (leavesHistoryKeysToWindow(event)) return true;
  return QLineEdit::event(event);
}

}  // namespace kelm
