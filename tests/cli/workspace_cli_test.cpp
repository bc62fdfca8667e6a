/*
 * Drives the project and size commands in process, and the kelm binary through a shell. The tests
 * print the default project, apply --set overrides in order, reopen what was printed, and refuse
 * bad command lines. runKelm yields an Outcome of status, stdout and stderr. printedSettings
 * decodes printed stdout back into AppSettings through ProjectIo, so settings compare as values
 * rather than text. Every usage failure must exit with kExitUsage, leave stdout empty and write
 * one stderr line naming the problem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "exit_codes.h"
#include "models/utf.h"
#include "state/project_io.h"
#include "support/run_kelm.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

namespace fs = std::filesystem;
using kelm::testing::Outcome;
using kelm::testing::readText;
using kelm::testing::runKelm;
using kelm::testing::shell;
using kelm::testing::TempDir;
using kelm::testing::writeText;

std::string golden() {
  // The expected output of `kelm project` with no arguments; the command adds a single newline
  // after this text.
  return readText(fs::path(KELM_TEST_DATA_DIR) / "default.kelm");
}

// The settings that `kelm project` printed.
AppSettings printedSettings(const Outcome& outcome) {
  // The output must end in }\n, so a missing or doubled newline fails before the last byte is cut
  // off for decoding.
  EXPECT_TRUE(outcome.out.ends_with("}\n"));
  return ProjectIo::decode(std::string_view(outcome.out).substr(0, outcome.out.size() - 1));
}

bool isOneLine(const std::string& text) {
  // True only for text with exactly one newline, at its end; an empty string or a message spread
  // over several lines fails.
  return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

TEST(ProjectCommand, PrintsTheDefaultProjectFollowedByANewline) {
  const Outcome result = runKelm({"project"});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(result.out, golden() + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(ProjectCommand, SetsApplyInOrderAndRoundTrip) {
  const Outcome result =
      runKelm({"project", "--set", "workspace.mode=comboSerial", "--set", "print.dpi=600",
               "--set=data.serial=00042", "--set", "logo.imagePath=/x/y.png", "--set",
               "print.dpi=203.5", "--set", "serialization.count=-7", "--set",
               "serialization.prefix=", "--set", "data.rawText=a=b"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  const AppSettings expected = AppSettings{}.copyWith({
      .mode = AppMode::comboSerial,
      .data = DataSourceInput{}.copyWith({.rawText = "a=b", .serial = "00042"}),
      .dpi = 203.5,
      .logoImagePath = std::optional<std::string>("/x/y.png"),
      .batchCount = -7,
  });
  EXPECT_EQ(printedSettings(result), expected);

  // What `kelm project … > file` writes opens again, and --set applies on top of it.
  TempDir dir;
  writeText(dir / "label.kelm", result.out);
  const Outcome reopened = runKelm({"project", (dir / "label.kelm").string()});
  EXPECT_EQ(reopened.status, kExitOk) << reopened.err;
  // Printing the reopened file again gives the same bytes, so a project written by redirection
  // round-trips exactly.
  EXPECT_EQ(reopened.out, result.out);

  const Outcome cleared =
      runKelm({"project", (dir / "label.kelm").string(), "--set", "logo.imagePath="});
  // An empty logo.imagePath on top of a file that has a path sets AppSettings::kClearPath instead
  // of keeping the file's path.
  EXPECT_EQ(printedSettings(cleared),
            expected.copyWith({.logoImagePath = AppSettings::kClearPath}));
}

TEST(ProjectCommand, MalformedUtf8InValuesIsReplaced) {
  // The value carries byte 0xFF, which is never valid in UTF-8. The literal is split so that b is
  // not read as part of the hex escape.
  const Outcome result = runKelm({"project", "--set",
                                  "data.serial=a\xFF"
                                  "b"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_TRUE(utf::isValid(result.out));
  EXPECT_EQ(printedSettings(result).data.serial,
            "a\xEF\xBF\xBD"
            "b");
}

TEST(SizeCommand, ReadsTheProjectAndSettings) {
  TempDir dir;
  // A file may carry just one section. Its size output differs from the defaults only through the
  // 100 DPI it sets.
  writeText(dir / "coarse.kelm", R"({"print": {"dpi": 100}})");
  const Outcome fromDefaults = runKelm({"size"});
  const Outcome fromFile = runKelm({"size", (dir / "coarse.kelm").string()});
  const Outcome fromSet = runKelm({"size", "--set", "print.dpi=100"});
  EXPECT_EQ(fromFile.status, kExitOk) << fromFile.err;
  EXPECT_NE(fromFile.out, fromDefaults.out);
  EXPECT_NE(fromFile.out.find("@ 100 DPI"), std::string::npos) << fromFile.out;
  // The same DPI given by --set prints exactly what the file gives, so the two sources are applied
  // alike.
  EXPECT_EQ(fromSet.out, fromFile.out);
}

// One refused command line: a name for the trace, the arguments, and the text pieces the error
// line must contain.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> mentions;  // each must appear in the message
};

TEST(CommandLine, UsageErrorsExitWithTwoAndOneLineNamingTheProblem) {
  TempDir dir;
  writeText(dir / "array.kelm", R"({"workspace": []})");
  writeText(dir / "text.kelm", "not a project");
  // One byte over ProjectIo::kMaxFileBytes; the expected message states that limit as 16 MiB.
  writeText(dir / "huge.kelm", std::string(ProjectIo::kMaxFileBytes + 1, ' '));
  const std::string missing = (dir / "missing.kelm").string();

  const std::vector<UsageCase> cases = {
      {"unknown command", {"bogus"}, {"bogus"}},
      {"unknown option", {"project", "--bogus"}, {"--bogus"}},
      {"unknown option of size", {"size", "--verbose"}, {"--verbose"}},
      {"two project files", {"project", "a.kelm", "b.kelm"}, {"b.kelm"}},
      {"missing project", {"project", missing}, {"missing.kelm", "No such file or directory"}},
      {"project is a directory", {"size", dir.path().string()}, {"it is a directory"}},
      {"section not an object",
       {"size", (dir / "array.kelm").string()},
       {"array.kelm", "\"workspace\" member is an array"}},
      {"not JSON", {"project", (dir / "text.kelm").string()}, {"text.kelm", "not valid JSON"}},
      {"too large", {"project", (dir / "huge.kelm").string()}, {"huge.kelm", "16 MiB"}},
      {"set without a value", {"project", "--set"}, {"--set"}},
      {"set without =", {"project", "--set", "print.dpi"}, {"SECTION.KEY=VALUE", "print.dpi"}},
      {"unknown key", {"project", "--set", "print.dpix=600"}, {"print.dpix"}},
      {"key in the wrong case", {"size", "--set", "Print.dpi=600"}, {"Print.dpi"}},
      {"section alone", {"project", "--set", "print=600"}, {"'print'"}},
      {"bad double", {"project", "--set", "print.dpi=abc"}, {"print.dpi", "abc", "decimal"}},
      {"nan double", {"project", "--set", "print.dpi=nan"}, {"print.dpi", "nan"}},
      {"fractional integer",
       {"project", "--set", "serialization.count=10.9"},
       {"serialization.count", "10.9", "integer"}},
      {"capitalised enumeration",
       {"size", "--set", "workspace.mode=Combo"},
       {"workspace.mode", "Combo", "comboSerial"}},
      {"value with a newline", {"project", "--set", "print.dpi=1\n2"}, {"1\\n2"}},
  };
  for (const UsageCase& c : cases) {
    // SCOPED_TRACE tags every failure below with the case name, since all the cases share one
    // test.
    SCOPED_TRACE(c.name);
    const Outcome result = runKelm(c.args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.out, "");
    // The error stays on one line even when the value holds a newline; the last case expects it
    // shown escaped as \n.
    EXPECT_TRUE(isOneLine(result.err)) << result.err;
    for (const std::string& mention : c.mentions) {
      EXPECT_NE(result.err.find(mention), std::string::npos) << result.err;
    }
  }
}

TEST(CommandLine, HelpOnEveryCommandListsProjectAndSettings) {
  // The help of each command must list the project argument, the --set form, and setting keys with
  // an enumeration value, so the keys can be found from help alone.
  for (const char* command : {"size", "project"}) {
    SCOPED_TRACE(command);
    const Outcome result = runKelm({command, "--help"});
    EXPECT_EQ(result.status, kExitOk);
    for (const char* mention :
         {"[PROJECT]", "--set SECTION.KEY=VALUE", "workspace.mode", "comboSerial", "print.dpi",
          "logo.imagePath", "serialization.pageFormat"}) {
      EXPECT_NE(result.out.find(mention), std::string::npos) << mention;
    }
  }
  const Outcome overview = runKelm({"--help"});
  EXPECT_EQ(overview.status, kExitOk);
  EXPECT_NE(overview.out.find("project"), std::string::npos);
}

// The real binary, end to end: exit statuses and a project made by redirecting its output.
TEST(KelmBinary, ExitStatusesAndARedirectedProject) {
  TempDir dir;
  const std::string kelm = KELM_BINARY;
  const std::string project = (dir / "label.kelm").string();
  const std::string quiet = " >/dev/null 2>&1";

  // The file made by redirecting stdout must open through ProjectIo with the mode that was set, so
  // the printed text is a whole project.
  EXPECT_EQ(shell(kelm + " project --set workspace.mode=combo > '" + project + "'"), 0);
  EXPECT_EQ(ProjectIo::openFromPath(project).mode, AppMode::combo);
  EXPECT_EQ(shell(kelm + " size '" + project + "'" + quiet), 0);
  // The binary's exit statuses match the in-process ones: 0 for success, and 2 for a bad value, a
  // missing file and an unknown command.
  EXPECT_EQ(shell(kelm + " project '" + project + "' --set print.dpi=abc" + quiet), 2);
  EXPECT_EQ(shell(kelm + " size '" + (dir / "absent.kelm").string() + "'" + quiet), 2);
  EXPECT_EQ(shell(kelm + " frobnicate" + quiet), 2);
}

}  // namespace
}  // namespace kelm::cli
