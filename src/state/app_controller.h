// The one owner of the workspace settings. Controls never edit settings in place: they hand
// `update` a function from the current settings to new ones.
#pragma once

#include <functional>

#include "models/app_settings.h"
#include "state/reactive.h"

namespace kelm {

class AppController {
 public:
  AppController() : state_(build()) {}

  // The settings the workspace starts from.
  static AppSettings build() { return AppSettings{}; }

  const AppSettings& state() const { return state_.value(); }
  reactive::Snapshot<AppSettings> snapshot() const { return state_.get(); }

  // Applies `fn` to the current settings, makes the result current and returns it.
  const AppSettings& update(const std::function<AppSettings(const AppSettings&)>& fn) {
    state_.set(fn(state_.value()));
    return state_.value();
  }

  // Replaces the settings as a whole (opening a project).
  void replace(AppSettings settings) { state_.set(std::move(settings)); }

  [[nodiscard]] reactive::Subscription observe(std::function<void()> observer) {
    return state_.observe(std::move(observer));
  }

  reactive::Source<AppSettings>& node() { return state_; }

 private:
  reactive::Source<AppSettings> state_;
};

}  // namespace kelm
