// A list run written as numbered PDFs: the parts' names, each a complete sheet of its share of
// the run, progress over the whole run, and a run that fails or is stopped naming the files it
// completed, which stay whole.
#include "exports/list_run_pdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::TempDir;

class ListRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string rows;
    for (int i = 1; i <= 5; ++i) rows += "S" + std::to_string(i) + "\n";
    testing::writeText(dir / "list.txt", rows);
    settings = AppSettings{}.copyWith({.mode = AppMode::twoDSerial,
                                       .serialSource = SerialSource::list,
                                       .serialListPath = (dir / "list.txt").string()});
  }
  TempDir dir;
  AppSettings settings;
};

TEST_F(ListRun, EveryPartIsACompleteSheetOfItsShare) {
  std::vector<std::size_t> done;
  const ListRunWritten written = writeListRunPdf(
      settings, dir / "run.pdf", 2,
      [&](std::size_t d, std::size_t total) {
        EXPECT_EQ(total, 5u);
        done.push_back(d);
      });
  EXPECT_EQ(written.items, 5u);
  EXPECT_EQ(written.files, (std::vector<std::filesystem::path>{
                               dir / "run-0001.pdf", dir / "run-0002.pdf", dir / "run-0003.pdf"}));
  for (const auto& file : written.files) EXPECT_EQ(testing::pdfPageCount(file), 1) << file;
  // Each part holds its own serials, in list order.
  EXPECT_NE(testing::commandOutput("pdftotext " + testing::quoted(dir / "run-0002.pdf") + " -")
                .find("S3"),
            std::string::npos);
  ASSERT_FALSE(done.empty());
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_EQ(done.back(), 5u);
}

TEST_F(ListRun, AFailureOrAStopNamesTheFilesCompleted) {
  // The second part's name is taken by a directory: the first file stays, whole.
  std::filesystem::create_directory(dir / "run-0002.pdf");
  try {
    writeListRunPdf(settings, dir / "run.pdf", 2);
    FAIL() << "no error";
  } catch (const ListRunError& e) {
    EXPECT_EQ(e.completed(), std::vector<std::filesystem::path>{dir / "run-0001.pdf"});
    EXPECT_FALSE(e.stopped());
    EXPECT_TRUE(std::string(e.what()).ends_with("; 1 of 3 files was completed, run-0001.pdf"))
        << e.what();
  }
  EXPECT_EQ(testing::pdfPageCount(dir / "run-0001.pdf"), 1);

  int asked = 0;
  try {
    writeListRunPdf(settings, dir / "stopped.pdf", 2, {}, [&] { return ++asked > 1; });
    FAIL() << "not stopped";
  } catch (const ListRunError& e) {
    EXPECT_TRUE(e.stopped());
    EXPECT_EQ(std::string(e.what()), "stopped; 1 of 3 files was completed, stopped-0001.pdf");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "stopped-0002.pdf"));
}

TEST_F(ListRun, AListThatCannotBeReadWritesNothing) {
  testing::writeText(dir / "list.txt", "S1\nS1\n");  // a serial twice
  try {
    writeListRunPdf(settings, dir / "run.pdf");
    FAIL() << "no error";
  } catch (const ListRunError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    EXPECT_TRUE(e.completed().empty());
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"list.txt"});
}

}  // namespace
}  // namespace kelm
