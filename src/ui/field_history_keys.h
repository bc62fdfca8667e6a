// Undo and redo typed into a field go to the window: every keystroke is already an edit of the
// settings, so the workspace's history is the one to step through, and a field keeps none.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace kelm {

// True, with the event left unaccepted, when `event` asks whether the field takes Undo or Redo:
// it does not, so the window's shortcut runs.
inline bool leavesHistoryKeysToWindow(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo)) return false;
  event->ignore();
  return true;
}

}  // namespace kelm
