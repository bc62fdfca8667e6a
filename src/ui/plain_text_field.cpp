/*
 * Wraps a QLineEdit so each user edit goes to a callback, while the owner pushes its value back
 * through setValue without the edit being reported again.
 */
#include "ui/plain_text_field.h"

#include <utility>

#include "ui/field_history_keys.h"

namespace kelm {

PlainTextField::PlainTextField(const QString& value, OnChanged onChanged, QWidget* parent)
    : QLineEdit(value, parent) {
  // textEdited fires only for the user's edits, not for setText, so setValue never calls the
  // callback back.
  connect(this, &QLineEdit::textEdited, this,
          [report = std::move(onChanged)](const QString& text) { report(text); });
}

void PlainTextField::setValue(const QString& value) {
  if (text() != value) setText(value);
}

bool PlainTextField::event(QEvent* event) {
  // Events that leavesHistoryKeysToWindow accepts are reported handled, and QLineEdit never sees
  // them.
  if (leavesHistoryKeysToWindow(event)) return true;
  return QLineEdit::event(event);
}

}  // namespace kelm
