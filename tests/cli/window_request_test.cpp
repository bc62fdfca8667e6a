// Which command lines open the window, and what happens without a display to open it on.
#include "window_request.h"

#include <gtest/gtest.h>

#include "exit_codes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

TEST(WindowRequest, OnlyTheWindowsCommandLinesOpenIt) {
  // Each case pairs a command line with whether it opens the window and which project it passes.
  // In these cases a lone .kelm or .json path opens the window, and so does open with one name. A
  // second file, an added flag or a name that is only .kelm gives an ordinary command.
  const struct {
    std::vector<std::string> args;
    bool window;
    std::optional<std::string> project;
  } cases[] = {
      {{}, true, std::nullopt},
      {{"open"}, true, std::nullopt},
      {{"open", "label.kelm"}, true, "label.kelm"},
      {{"open", "design"}, true, "design"},
      {{"label.kelm"}, true, "label.kelm"},
      {{"old.json"}, true, "old.json"},
      {{"size"}, false, std::nullopt},
      {{"size", "label.kelm"}, false, std::nullopt},
      {{"export", "label.kelm", "-o", "x.png"}, false, std::nullopt},
      {{"--help"}, false, std::nullopt},
      {{"open", "a.kelm", "b.kelm"}, false, std::nullopt},
      {{"label.kelm", "--json"}, false, std::nullopt},
      {{".kelm"}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto request = windowRequest(c.args);
    EXPECT_EQ(request.has_value(), c.window) << ::testing::PrintToString(c.args);
    // The project is compared only when a request came back; lines that do not open the window
    // have nothing to compare.
    if (request) {
      EXPECT_EQ(request->project, c.project) << ::testing::PrintToString(c.args);
    }
  }
}

TEST(KelmBinary, WindowWithoutADisplaySaysSoInsteadOfAborting) {
  testing::TempDir dir;
  const std::string err = (dir / "err.txt").string();
  const std::string headless =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + KELM_BINARY;
  for (const char* args : {"", " open", " open x.kelm", " x.kelm"}) {
    // Each window form must exit with kExitUsage and say no display on stderr. Stdout is discarded
    // and stderr is captured in a file to be searched.
    EXPECT_EQ(testing::shell(headless + args + " >/dev/null 2>'" + err + "'"), kExitUsage) << args;
    EXPECT_NE(testing::readText(err).find("no display"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace kelm::cli
