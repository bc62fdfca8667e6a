// Serial lists as the source of a run, through the commands that read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/pdf_tools.h"
#include "support/run_kelm.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::Outcome;
using testing::runKelm;
using testing::TempDir;

// Builds the --set arguments that make a list the run's source in the given workspace mode; extra
// arguments follow them, and run adds the command name in front.
std::vector<std::string> listRun(const std::string& path, const std::string& mode,
                                 std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--set", "workspace.mode=" + mode, "--set",
                                "serialization.source=list", "--set",
                                "serialization.listPath=" + path};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Puts the command first, ahead of the settings, and runs it through runKelm.
Outcome run(std::string command, const std::vector<std::string>& args) {
  std::vector<std::string> all{std::move(command)};
  all.insert(all.end(), args.begin(), args.end());
  return runKelm(all);
}

// A list that must be accepted: its bytes are written to the file as they stand, and csv is the
// exact log --csv output expected from it.
struct GoodList {
  std::string name;
  std::string bytes;
  std::string csv;  // kelm log --csv in the twoDSerial workspace with an element-string source
};

TEST(SerialListRun, EveryListFormGivesOneItemARowThroughSizeLogAndExport) {
  // AIs are listed in the order GS1 places them: fixed-length ones before the lot.
  const std::string head = "number,serial,(01),(17),(10),payload,file,page\r\n";
  // There are three forms. Bare lines with no header hold one serial each. A header with a
  // byte-order mark and CRLF endings has an expiry column that adds AI (17). A header naming the
  // serial column 21 sits beside a lot column whose quoted values replace data.lot=LOT7 and come
  // back re-quoted, with the doubled quote kept doubled.
  const std::vector<GoodList> cases = {
      {"plain list", "A1\nA2\n",
       "number,serial,(01),(10),payload,file,page\r\n"
       "1,A1,80614141123458,LOT7,(01)80614141123458(10)LOT7(21)A1,batch-0001.pdf,1\r\n"
       "2,A2,80614141123458,LOT7,(01)80614141123458(10)LOT7(21)A2,batch-0001.pdf,1\r\n"},
      {"header, BOM and CRLF", "\xEF\xBB\xBFserial,expiry\r\nB1,271231\r\nB2,280115\r\n",
       head + "1,B1,80614141123458,271231,LOT7,(01)80614141123458(17)271231(10)LOT7(21)B1,"
              "batch-0001.pdf,1\r\n"
              "2,B2,80614141123458,280115,LOT7,(01)80614141123458(17)280115(10)LOT7(21)B2,"
              "batch-0001.pdf,1\r\n"},
      {"quoted commas override the lot", "lot,21\n\"L,1\",C1\n\"L\"\"2\",C2\n",
       "number,serial,(01),(10),payload,file,page\r\n"
       "1,C1,80614141123458,\"L,1\",\"(01)80614141123458(10)L,1(21)C1\",batch-0001.pdf,1\r\n"
       "2,C2,80614141123458,\"L\"\"2\",\"(01)80614141123458(10)L\"\"2(21)C2\",batch-0001.pdf,"
       "1\r\n"},
  };
  for (const GoodList& c : cases) {
    const TempDir dir;
    const std::string path = (dir / "list.csv").string();
    testing::writeText(path, c.bytes);
    const std::vector<std::string> args =
        listRun(path, "twoDSerial",
                {"--set", "data.sgtinFormat=elementString", "--set", "data.lot=LOT7",
                 "--set", "workspace.twoDSymbology=dataMatrix"});
    const Outcome size = run("size", args);
    EXPECT_EQ(size.status, 0) << c.name << size.err;
    // Two rows give two codes in the size readout, whatever the header or line endings.
    EXPECT_NE(size.out.find(" · 2 codes"), std::string::npos) << c.name << size.out;
    // The lambda copies the shared arguments and appends --csv, leaving args as they are for the
    // export.
    const Outcome csv = run("log", [&] {
      auto a = args;
      a.push_back("--csv");
      return a;
    }());
    EXPECT_EQ(csv.status, 0) << c.name << csv.err;
    EXPECT_EQ(csv.out, c.csv) << c.name;
    std::vector<std::string> exportArgs = args;
    exportArgs.insert(exportArgs.end(), {"-o", (dir / "run.pdf").string()});
    const Outcome pdf = run("export", exportArgs);
    EXPECT_EQ(pdf.status, 0) << c.name << pdf.err;
    // Even a run that fits one file gets the numbered name run-0001.pdf, and nothing else is left
    // in the directory.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"list.csv", "run-0001.pdf"})) << c.name;
  }
}

struct BadList {
  std::string name;
  std::string bytes;
  std::string message;
};

// Every bad list is run in comboSerial mode through size, log --csv and export; each must exit 1
// with the same message, log prints nothing on standard output, and export leaves only the list
// behind.
TEST(SerialListRun, AListWithABadRowExportsNothingAndNamesTheRow) {
  const std::vector<BadList> cases = {
      {"invalid serial", "serial\nA1\nA#2\n", "line 3, column 1: \"A#2\": SGTIN serial cannot hold"},
      {"duplicate", "A1\nA2\nA1\n", "line 3, column 1: the serial \"A1\" repeats line 1"},
      {"field count", "serial,lot\nA1,L\nA2\n", "line 3: the row has 1 fields, not 2"},
      {"empty file", "", "the list holds no serials"},
      {"invalid UTF-8", "A1\n\xFF\n", "line 2: the text is not valid UTF-8"},
      {"bad expiry in a row", "serial,expiry\nA1,271231\nA2,271331\n", "line 3: AI (17)"},
  };
  for (const BadList& c : cases) {
    const TempDir dir;
    const std::string path = (dir / "list.csv").string();
    testing::writeText(path, c.bytes);
    const std::vector<std::string> args = listRun(path, "comboSerial");
    const Outcome size = run("size", args);
    EXPECT_EQ(size.status, 1) << c.name;
    EXPECT_NE(size.err.find(c.message), std::string::npos) << c.name << ": " << size.err;
    const Outcome log = run("log", [&] {
      auto a = args;
      a.push_back("--csv");
      return a;
    }());
    EXPECT_EQ(log.status, 1) << c.name;
    EXPECT_EQ(log.out, "") << c.name;
    EXPECT_NE(log.err.find(c.message), std::string::npos) << c.name << ": " << log.err;
    std::vector<std::string> exportArgs = args;
    exportArgs.insert(exportArgs.end(), {"-o", (dir / "run.pdf").string()});
    const Outcome pdf = run("export", exportArgs);
    EXPECT_EQ(pdf.status, 1) << c.name;
    EXPECT_NE(pdf.err.find(c.message), std::string::npos) << c.name << ": " << pdf.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"list.csv"}) << c.name;
  }
}

// A path to no file and an empty path are told apart: the first cannot be read, the second names
// no file; both exit 1.
TEST(SerialListRun, AMissingOrUnnamedListIsRefused) {
  const TempDir dir;
  const Outcome missing = run("size", listRun((dir / "none.csv").string(), "twoDSerial"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read the serial list"), std::string::npos) << missing.err;
  const Outcome unnamed = run("size", listRun("", "twoDSerial"));
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_NE(unnamed.err.find("no list file is named"), std::string::npos) << unnamed.err;
}

TEST(SerialListRun, AListRunIsNotCappedAtFiveThousand) {
  const TempDir dir;
  const std::string path = (dir / "list.txt").string();
  std::string bytes;
  // This gives 12,000 serials while serialization.count is 24: the list's length sets the run, so
  // log prints one line per serial.
  for (int i = 0; i < 12000; ++i) bytes += "S" + std::to_string(i) + "\n";
  testing::writeText(path, bytes);
  const Outcome log = run("log", listRun(path, "oneDSerial",
                                       {"--set", "serialization.count=24", "--set",
                                        "data.sgtinFormat=elementString"}));
  ASSERT_EQ(log.status, 0) << log.err;
  EXPECT_EQ(std::count(log.out.begin(), log.out.end(), '\n'), 12000);
  // Starting the reverse search at size minus 2 skips the final newline, so the substring is the
  // last line alone, which must hold the 12,000th serial, S11999.
  EXPECT_EQ(log.out.substr(log.out.rfind('\n', log.out.size() - 2) + 1),
            "(01)80614141123458(21)S11999\n");
}

TEST(SerialListRun, ExportSplitsTheRunIntoNumberedFilesInListOrder) {
  const TempDir dir;
  const std::string path = (dir / "list.txt").string();
  std::string bytes;
  // Twelve items, ITEM10 to ITEM21, at five per file give three files of 5, 5 and 2 items.
  for (int i = 10; i < 22; ++i) bytes += "ITEM" + std::to_string(i) + "\n";
  testing::writeText(path, bytes);
  const Outcome pdf = run("export", listRun(path, "twoDSerial",
                                            {"--set", "data.sgtinFormat=elementString",
                                             "--per-file", "5", "-o", (dir / "run.pdf").string()}));
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"list.txt", "run-0001.pdf", "run-0002.pdf",
                                                     "run-0003.pdf"}));
  // Each file's captions hold its own items, the first and last of its part included.
  const std::vector<std::pair<int, int>> parts = {{10, 14}, {15, 19}, {20, 21}};
  for (std::size_t part = 0; part < parts.size(); ++part) {
    const std::string text = testing::commandOutput(
        "pdftotext " + testing::quoted(dir / ("run-000" + std::to_string(part + 1) + ".pdf")) +
        " -");
    // Each item's text must appear in its own part's file and in no other.
    for (int i = 10; i < 22; ++i) {
      const bool inPart = i >= parts[part].first && i <= parts[part].second;
      EXPECT_EQ(text.find("ITEM" + std::to_string(i)) != std::string::npos, inPart)
          << "part " << part + 1 << ", ITEM" << i;
    }
    // The first item of a part is found before its last, so each file keeps list order.
    EXPECT_LT(text.find("ITEM" + std::to_string(parts[part].first)),
              text.find("ITEM" + std::to_string(parts[part].second)));
  }
  // Zero, a non-number and 1,000,001 are each refused with status 2 and the same message.
  for (const char* bad : {"0", "x", "1000001"}) {
    const Outcome refused = run("export", listRun(path, "twoDSerial",
                                                  {"--per-file", bad, "-o",
                                                   (dir / "other.pdf").string()}));
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.err.find("--per-file takes a whole number"), std::string::npos);
  }
  // The refused runs wrote nothing: the directory still holds the list and the three parts.
  EXPECT_EQ(dir.entries().size(), 4u);
}

TEST(SerialLogCsv, SequenceRunsAndCombinedLabels) {
  // Combined labels give two payloads per row, both carrying the lot L1 set here: the element
  // string for the 1D code and the GS1 Digital Link URI for the 2D code.
  const Outcome combo = runKelm({"log", "--csv", "--set", "workspace.mode=comboSerial", "--set",
                                 "serialization.count=2", "--set", "data.lot=L1"});
  ASSERT_EQ(combo.status, 0) << combo.err;
  EXPECT_EQ(combo.out,
            "number,serial,(01),(10),1D payload,2D payload,file,page\r\n"
            "1,00001,80614141123458,L1,(01)80614141123458(10)L1(21)00001,"
            "https://id.gs1.org/01/80614141123458/10/L1/21/00001,batch.pdf,1\r\n"
            "2,00002,80614141123458,L1,(01)80614141123458(10)L1(21)00002,"
            "https://id.gs1.org/01/80614141123458/10/L1/21/00002,batch.pdf,1\r\n");
  // The single code is one item.
  EXPECT_EQ(runKelm({"log", "--csv"}).out,
            "number,serial,(01),payload,file,page\r\n"
            "1,6789,80614141123458,https://id.gs1.org/01/80614141123458/21/6789,code.pdf,1\r\n");
  // --csv cannot be combined with --json or --numbered; each such pair exits 2.
  EXPECT_EQ(runKelm({"log", "--csv", "--json"}).status, 2);
  EXPECT_EQ(runKelm({"log", "--csv", "--numbered"}).status, 2);
}

}  // namespace
}  // namespace kelm
