/*
 * Undo and redo as two deques of whole settings snapshots: record pushes the state before an edit
 * unless the edit continues the open group. Undo and redo move the current settings onto the
 * opposite stack, closing the group first.
 */
#include "state/settings_history.h"

namespace kelm {

void SettingsHistory::record(const AppSettings& before, const AppSettings& after,
                             std::string_view group) {
  if (before == after) return;
  redo_.clear();
  // A group continues only when it is named, matches the last edit's group and a step already
  // exists to absorb the edit.
  const bool continues = !group.empty() && group == openGroup_ && !undo_.empty();
  openGroup_ = std::string(group);
  if (continues) return;  // the step already holds the settings before the group's first edit
  undo_.push_back(before);
  if (undo_.size() > kMaxSteps) undo_.pop_front();
}

std::optional<AppSettings> SettingsHistory::undo(const AppSettings& current) {
  closeGroup();
  if (undo_.empty()) return std::nullopt;
  AppSettings previous = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(current);
  return previous;
}

std::optional<AppSettings> SettingsHistory::redo(const AppSettings& current) {
  closeGroup();
  if (redo_.empty()) return std::nullopt;
  AppSettings next = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(current);
  return next;
}

void SettingsHistory::clear() {
  undo_.clear();
  redo_.clear();
  closeGroup();
}

}  // namespace kelm
