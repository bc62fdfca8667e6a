// Undo and redo over the settings record: a sequence of edits undone and redone gives back the
// exact settings at every step, typing into one field is one step, and a new edit drops what
// could have been redone.
#include "state/settings_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/app_controller.h"

namespace kelm {
namespace {

struct Edit {
  const char* group;  // "" is a step of its own
  AppSettings::Changes changes;
};

TEST(SettingsHistory, EditsUndoneAndRedoneGiveBackTheExactSettings) {
  AppController controller;
  const DataSourceInput data = controller.state().data;
  const std::vector<Edit> edits{
      {"", {.mode = AppMode::comboSerial}},
      {"print.dpi", {.dpi = 6.0}},
      {"print.dpi", {.dpi = 60.0}},
      {"print.dpi", {.dpi = 600.0}},
      {"data.gtin", {.data = data.copyWith({.gtin = "4006381333931"})}},
      {"", {.logoImagePath = std::optional<std::string>("/x/logo.png")}},
      {"", {.logoImagePath = AppSettings::kClearPath}},
      {"serialization.start", {.batchStart = 42}},
      {"", {.serialSource = SerialSource::list, .serialListPath = "/x/run.csv"}},
  };
  // The settings after each step: three keystrokes of one field are one step.
  std::vector<AppSettings> steps{controller.state()};
  std::string previousGroup;
  for (const Edit& edit : edits) {
    controller.update([&](const AppSettings& s) { return s.copyWith(edit.changes); }, edit.group);
    if (std::string(edit.group).empty() || edit.group != previousGroup) {
      steps.push_back(controller.state());
    } else {
      steps.back() = controller.state();
    }
    previousGroup = edit.group;
  }
  ASSERT_EQ(steps.size(), 8u);

  for (std::size_t i = steps.size() - 1; i > 0; --i) {
    EXPECT_EQ(controller.state(), steps[i]);
    EXPECT_TRUE(controller.undo());
  }
  EXPECT_EQ(controller.state(), steps.front());
  EXPECT_FALSE(controller.undo());
  EXPECT_EQ(controller.state(), steps.front());

  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_TRUE(controller.redo());
    EXPECT_EQ(controller.state(), steps[i]);
  }
  EXPECT_FALSE(controller.redo());

  // Undo twice, then edit: what could have been redone is gone, the new edit is one step.
  controller.undo();
  controller.undo();
  controller.update([](const AppSettings& s) { return s.copyWith({.dpi = 1200.0}); });
  EXPECT_FALSE(controller.canRedo());
  EXPECT_TRUE(controller.undo());
  EXPECT_EQ(controller.state(), steps[steps.size() - 3]);
}

TEST(SettingsHistory, GroupsCloseOnFocusChangeAndUndo) {
  AppController controller;
  const auto type = [&](double dpi) {
    controller.update([dpi](const AppSettings& s) { return s.copyWith({.dpi = dpi}); },
                      "print.dpi");
  };
  type(3);
  type(30);
  controller.closeEditGroup();  // the field lost the focus and got it back
  type(300.5);
  EXPECT_TRUE(controller.undo());
  EXPECT_EQ(controller.state().dpi, 30);
  type(31);  // after an undo the same field starts a new step
  EXPECT_TRUE(controller.undo());
  EXPECT_EQ(controller.state().dpi, 30);
  EXPECT_TRUE(controller.undo());
  EXPECT_EQ(controller.state().dpi, 300);
  EXPECT_FALSE(controller.canUndo());
}

TEST(SettingsHistory, NoStepForNoChangeAndNoneAcrossAnOpenedProject) {
  AppController controller;
  controller.update([](const AppSettings& s) { return s; });
  EXPECT_FALSE(controller.canUndo());
  controller.update([](const AppSettings& s) { return s.copyWith({.dpi = 600.0}); });
  EXPECT_TRUE(controller.canUndo());
  controller.replace(AppSettings{}.copyWith({.mode = AppMode::combo}));
  EXPECT_FALSE(controller.canUndo());
  EXPECT_FALSE(controller.canRedo());
}

TEST(SettingsHistory, KeepsTheNewestSteps) {
  SettingsHistory history;
  AppSettings current;
  for (std::size_t i = 0; i < SettingsHistory::kMaxSteps + 10; ++i) {
    const AppSettings next = current.copyWith({.batchStart = static_cast<std::int64_t>(i + 2)});
    history.record(current, next);
    current = next;
  }
  EXPECT_EQ(history.undoSteps(), SettingsHistory::kMaxSteps);
  AppSettings back = current;
  while (const auto previous = history.undo(back))
    back = *previous;
  EXPECT_EQ(back.batchStart, 11);  // the first ten steps were dropped
}

}  // namespace
}  // namespace kelm
