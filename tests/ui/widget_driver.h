// Driving real widgets the way a user does: keystrokes, a paste, a popup chosen from the
// keyboard. Our widgets carry no Q_OBJECT, so they are found with dynamic_cast, not qobject_cast.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <vector>

namespace kelm::testing {

template <class T>
std::vector<T*> widgetsOf(const QWidget& root) {
  std::vector<T*> found;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (auto* typed = dynamic_cast<T*>(widget)) found.push_back(typed);
  }
  return found;
}

// Selects everything in the field and types `text` over it, one key at a time.
inline void retype(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(field, text);
  }
}

// Replaces everything in the field with `text` in one edit, as pasting does.
inline void paste(QLineEdit* field, const QString& text) {
  QApplication::clipboard()->setText(text);
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Opens the popup and clicks the entry with this label. False when there is no such entry.
inline bool choose(QComboBox* popup, const QString& label) {
  const int target = popup->findText(label, Qt::MatchExactly);
  if (target < 0) return false;
  popup->showPopup();
  QAbstractItemView* list = popup->view();
  const QRect entry = list->visualRect(list->model()->index(target, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
  return true;
}

}  // namespace kelm::testing
