// The job log: the design's SHA-256 as sha256sum computes it, the log's place under the user's
// data folder, and records appended by many printers at once that stay whole lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "printing/job_log.h"
#include "printing/sha256.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

TEST(JobLog, DigestsMatchSha256sum) {
  const testing::TempDir dir;
  // Lengths either side of the padding's one- and two-block edges.
  for (const std::size_t length : {0, 3, 55, 56, 63, 64, 65, 119, 120, 1000, 100000}) {
    SCOPED_TRACE(length);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xff);
    const std::filesystem::path file = dir / "design.kelm";
    std::ofstream(file, std::ios::binary) << bytes;
    const testing::ChildOutcome sum = testing::runBinary("/usr/bin/sha256sum", {file.string()});
    ASSERT_EQ(sum.status, 0);
    EXPECT_EQ(printing::sha256Hex(bytes), sum.out.substr(0, 64));
    EXPECT_EQ(printing::fileSha256(file), sum.out.substr(0, 64));
  }
  EXPECT_EQ(printing::fileSha256(dir / "absent"), std::nullopt);
}

TEST(JobLog, LivesInTheUsersDataFolder) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string restore = saved == nullptr ? "" : saved;
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(printing::jobLogPath(), "/srv/data/kelm/jobs.jsonl");
  ::setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rule says
  EXPECT_EQ(printing::jobLogPath(),
            std::filesystem::path(std::getenv("HOME")) / ".local/share/kelm/jobs.jsonl");
  if (saved == nullptr) {
    ::unsetenv("XDG_DATA_HOME");
  } else {
    ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
  }
}

// Records far longer than a stream's buffer, appended from several threads at once, each come
// out as one whole line.
TEST(JobLog, RecordsAppendedAtOnceStayWholeLines) {
  const testing::TempDir dir;
  const std::filesystem::path log = dir / "new/folder/jobs.jsonl";
  constexpr int kWriters = 4;
  constexpr int kRecords = 150;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kRecords; ++i) {
        printing::JobRecord record;
        record.printer = "zebra" + std::to_string(w);
        record.outcome = "failed";
        record.message = std::string(20000, static_cast<char>('a' + w));
        record.accepted = printing::JobItems{static_cast<std::size_t>(i), "S1", "S" + std::to_string(i)};
        EXPECT_EQ(printing::appendJobRecord(record, log), std::nullopt);
      }
    });
  }
  for (std::thread& t : writers) t.join();
  std::ifstream file(log);
  int lines = 0;
  for (std::string line; std::getline(file, line); ++lines) {
    const nlohmann::json record = nlohmann::json::parse(line);
    const std::string printer = record["printer"];
    EXPECT_EQ(record["message"], std::string(20000, static_cast<char>('a' + (printer.back() - '0'))));
  }
  EXPECT_EQ(lines, kWriters * kRecords);
}

TEST(JobLog, AFolderThatCannotBeMadeIsSaid) {
  const testing::TempDir dir;
  std::ofstream(dir / "file") << "x";
  const auto problem = printing::appendJobRecord(printing::JobRecord{}, dir / "file/kelm/jobs.jsonl");
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("cannot make the folder of the job log"), std::string::npos) << *problem;
}

}  // namespace
}  // namespace kelm
