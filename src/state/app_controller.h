// The one owner of the workspace settings. Controls never edit settings in place: they hand
// `update` a function from the current settings to new ones. Every change is a step the user can
// undo and redo; opening a project starts a history of its own.
#pragma once

#include <functional>
#include <string_view>

#include "models/app_settings.h"
#include "state/reactive.h"
#include "state/settings_history.h"

namespace kelm {

class AppController {
 public:
  AppController() : state_(build()) {}

  // The settings the workspace starts from.
  static AppSettings build() { return AppSettings{}; }

  const AppSettings& state() const { return state_.value(); }
  reactive::Snapshot<AppSettings> snapshot() const { return state_.get(); }

  // Applies `fn` to the current settings, makes the result current and returns it. Edits of one
  // `group` (a field's name) in a row are one undo step; see SettingsHistory.
  const AppSettings& update(const std::function<AppSettings(const AppSettings&)>& fn,
                            std::string_view group = {}) {
    const reactive::Snapshot<AppSettings> before = state_.get();
    state_.set(fn(*before));
    history_.record(*before, state_.value(), group);
    return state_.value();
  }

  // Replaces the settings as a whole (opening a project): the history starts again.
  void replace(AppSettings settings) {
    history_.clear();
    state_.set(std::move(settings));
  }

  // Goes one step back or forward; false, changing nothing, when there is no such step.
  bool undo() { return step(history_.undo(state())); }
  bool redo() { return step(history_.redo(state())); }
  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  // Something the settings name outside them has changed (a serial list has been read): every
  // view reads the settings again. Not a step of the history.
  void republish() { state_.set(state()); }
  // The next edit is a step of its own (the field being typed in lost the focus).
  void closeEditGroup() { history_.closeGroup(); }

  [[nodiscard]] reactive::Subscription observe(std::function<void()> observer) {
    return state_.observe(std::move(observer));
  }

  reactive::Source<AppSettings>& node() { return state_; }

 private:
  bool step(std::optional<AppSettings> settings) {
    if (!settings) return false;
    state_.set(std::move(*settings));
    return true;
  }

  reactive::Source<AppSettings> state_;
  SettingsHistory history_;
};

}  // namespace kelm
