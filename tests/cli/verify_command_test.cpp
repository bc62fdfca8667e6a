// `kelm verify` run on what `kelm export` writes: the exit status says whether it reconciles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "cli.h"

#include <sstream>

#include "support/temp_dir.h"
#include "verify_handoff.h"

namespace kelm {
namespace {

// One in-process run of the command line, as the tests see it: the exit status plus everything
// written to the two streams, captured whole so a test can search them.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The command line in-process, with the verifier kelm-verify carries.
Outcome runKelm(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  // cli::run is handed the two string streams in place of stdout and stderr, so the tests read the
  // text without a child process, and they get the exit status straight from its return value.
  const int status = cli::run(cli::commandsWithVerifier(), args, out, err);
  return {status, out.str(), err.str()};
}

TEST(VerifyCommand, ExportsVerifyAgainstTheirDesignAndTheirLog) {
  testing::TempDir dir;
  const std::string sheet = (dir / "sheet.pdf").string();
  const std::vector<std::string> design{"--set", "workspace.mode=twoDSerial", "--set", "serialization.count=8"};
  // Appends the design options to a command line, so export, log and the first verify all describe
  // the same eight-code serial run.
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), design.begin(), design.end());
    return args;
  };
  ASSERT_EQ(runKelm(with({"export", "-o", sheet})).status, 0);
  const auto log = runKelm(with({"log", "--csv", "--pdf", sheet}));
  // The CSV that `kelm log` printed is saved in binary mode, so verify can reconcile the sheet
  // against the log instead of against design options.
  std::ofstream(dir / "run.csv", std::ios::binary) << log.out;

  const auto byDesign = runKelm(with({"verify", sheet}));
  EXPECT_EQ(byDesign.status, 0) << byDesign.out << byDesign.err;
  EXPECT_NE(byDesign.out.find("Everything reconciles."), std::string::npos);
  // No design options are given here, so the log alone tells verify what to expect; --json makes
  // the report parseable.
  const auto byLog = runKelm({"verify", sheet, "--log", (dir / "run.csv").string(), "--json"});
  EXPECT_EQ(byLog.status, 0) << byLog.err;
  const auto json = nlohmann::json::parse(byLog.out);
  // Eight found matches serialization.count=8 above, and the codes array holds one entry per code
  // read.
  EXPECT_EQ(json["reconciliation"]["found"], 8);
  EXPECT_EQ(json["codes"].size(), 8u);
  EXPECT_TRUE(json["passes"]);

  // Another count is another run: eight found, two missing, exit 1.
  const auto longer = runKelm({"verify", sheet, "--set", "workspace.mode=twoDSerial", "--set", "serialization.count=10"});
  EXPECT_EQ(longer.status, 1);
  EXPECT_NE(longer.out.find("missing 2"), std::string::npos) << longer.out;
}

TEST(VerifyCommand, ReportsAndZplAndRefusals) {
  testing::TempDir dir;
  const std::string zpl = (dir / "label.zpl").string();
  ASSERT_EQ(runKelm({"export", "--set", "workspace.mode=combo", "--set", "print.dpi=203.2", "-o", zpl}).status, 0);
  const std::string report = (dir / "report.pdf").string();
  // The same print.dpi=203.2 goes to verify as to export; the bare `verify zpl` below, with no
  // resolution given, exits 2.
  const auto verified = runKelm({"verify", zpl, "--set", "workspace.mode=combo", "--set", "print.dpi=203.2",
                                 "--report", report});
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  std::ifstream written(report, std::ios::binary);
  // Only the first five bytes are read, because a PDF begins with the %PDF- signature, and that is
  // enough to show the report was written as PDF.
  std::string head(5, '\0');
  written.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // ZPL without a resolution, a file of no kind, no file at all.
  EXPECT_EQ(runKelm({"verify", zpl}).status, 2);
  std::ofstream(dir / "notes.txt") << "x";
  const auto unknown = runKelm({"verify", (dir / "notes.txt").string()});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("notes.txt"), std::string::npos);
  EXPECT_EQ(runKelm({"verify"}).status, 2);
  // A log together with --set is refused as a usage error, with status 2 like the other refusals.
  EXPECT_EQ(runKelm({"verify", zpl, "--log", "x.csv", "--set", "print.dpi=300"}).status, 2);
}

// The light kelm hands verify to kelm-verify beside it, which carries zxing-cpp and poppler.
TEST(VerifyCommand, TheLightKelmHandsVerifyOver) {
  testing::TempDir dir;
  const std::string png = (dir / "code.png").string();
  ASSERT_EQ(runKelm({"export", "-o", png}).status, 0);
  // The real binary runs through the shell here, so the hand-over to kelm-verify is exercised; its
  // stdout goes to out.txt to be read back.
  const std::string command = std::string(KELM_BINARY) + " verify " + png + " > " + (dir / "out.txt").string();
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream out(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  // A default export holds a single symbol, so the handed-over verify reports exactly one code
  // read.
  EXPECT_NE(text.find("1 codes read"), std::string::npos) << text;
}

}  // namespace
}  // namespace kelm
