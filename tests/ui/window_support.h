// Test doubles for the window: dialogs that answer what the test says, and a wait for a command
// to end.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/dialogs.h"
#include "ui/home_page.h"

// Failures print QStrings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace kelm::testing {

class FakeDialogs : public Dialogs {
 public:
  // The answers of the coming file dialogs, in order; none is a cancel. With no answer left the
  // dialog is cancelled.
  std::deque<std::optional<std::filesystem::path>> answers;
  UnsavedChoice unsavedAnswer = UnsavedChoice::cancel;

  struct Asked {
    bool save;
    FileTypeGroup type;
    std::string suggestedName;
  };
  std::vector<Asked> asked;
  int unsavedQuestions = 0;
  std::vector<std::string> unsavedBefore;
  // The calibration sheet's answer, and what it was shown (length, scale).
  std::optional<double> measuredAnswer;
  std::vector<std::pair<double, double>> measured;
  std::optional<std::vector<unsigned char>> clipboardPng;
  std::optional<std::string> clipboardText;
  // The printers set up, and the Print dialog's answer (none: cancelled).
  bool printers = false;
  std::optional<PrintRequest> printAnswer;
  int printDialogs = 0;

  std::optional<std::filesystem::path> saveFile(const FileTypeGroup& type,
                                                const std::string& suggestedName) override {
    asked.push_back({true, type, suggestedName});
    return next();
  }
  std::optional<std::filesystem::path> openFile(const FileTypeGroup& type) override {
    asked.push_back({false, type, {}});
    return next();
  }
  void copyPng(const std::vector<unsigned char>& png) override { clipboardPng = png; }
  void copyText(const std::string& text) override { clipboardText = text; }
  UnsavedChoice askToSaveChanges(const std::string&, const std::string& before) override {
    ++unsavedQuestions;
    unsavedBefore.push_back(before);
    return unsavedAnswer;
  }
  bool hasPrinters() override { return printers; }
  std::optional<PrintRequest> choosePrint() override {
    ++printDialogs;
    return printAnswer;
  }
  std::optional<double> measureOnScreen(double shownMm, double pxPerMm) override {
    measured.push_back({shownMm, pxPerMm});
    return measuredAnswer;
  }

 private:
  std::optional<std::filesystem::path> next() {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Calls `start` and waits until the command it starts in the window has ended (or the timeout).
inline CommandOutcome waitForCommand(HomePage& page, const std::function<void()>& start,
                                     int timeoutMs = 60000) {
  std::optional<CommandOutcome> outcome;
  QEventLoop loop;
  const auto connection = QObject::connect(&page, &HomePage::commandFinished,
                                           [&](const QString&, const CommandOutcome& o) {
                                             outcome = o;
                                             loop.quit();
                                           });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  start();
  if (!outcome) loop.exec();
  QObject::disconnect(connection);
  return outcome.value_or(CommandOutcome{CommandOutcome::Status::failed, "timed out"});
}

// Waits until the serial list of the window's list run has been read (on a thread of its own) and
// the views have been told; true when it was.
inline bool waitForList(AppState& state, int timeoutMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (state.liveSheetProvider.value().pending && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QCoreApplication::processEvents();
  return !state.liveSheetProvider.value().pending;
}

// Triggers the toolbar command `label` and waits until it has ended.
inline CommandOutcome runCommand(HomePage& page, const QString& label) {
  return waitForCommand(page, [&] { page.command(label)->trigger(); });
}

// Triggers the menu item `text` of `menu` and waits until its command has ended.
inline CommandOutcome runMenuItem(HomePage& page, const QString& menu, const QString& text) {
  QAction* item = page.menuItem(menu, text);
  if (item == nullptr) return {CommandOutcome::Status::failed, "no menu item " + text};
  return waitForCommand(page, [&] { item->trigger(); });
}

}  // namespace kelm::testing
