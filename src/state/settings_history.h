// Undo and redo over the whole settings record: a stack of snapshots, one per committed edit.
// Keystrokes into one field are one edit until another control is used, the field loses the
// focus or the user undoes, so undoing a typed "600" goes back to what was there before it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "models/app_settings.h"

namespace kelm {

class SettingsHistory {
 public:
  // Older steps are dropped beyond this; a snapshot is a few hundred bytes.
  static constexpr std::size_t kMaxSteps = 500;

  // `before` became `after`. Edits of one `group` (a field's name) follow on from each other into
  // one step while the group stays open; an empty group is always a step of its own. An edit that
  // changes nothing is no step.
  void record(const AppSettings& before, const AppSettings& after, std::string_view group = {});
  // The next edit starts a step of its own, whatever its group.
  void closeGroup() { openGroup_.clear(); }

  // The settings before the last step, which `current` replaces on the redo stack; none when
  // there is nothing to undo.
  std::optional<AppSettings> undo(const AppSettings& current);
  // The settings the last undo left, `current` going back on the undo stack.
  std::optional<AppSettings> redo(const AppSettings& current);

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  std::size_t undoSteps() const { return undo_.size(); }
  void clear();

 private:
  std::deque<AppSettings> undo_;
  std::deque<AppSettings> redo_;
  std::string openGroup_;
};

}  // namespace kelm
