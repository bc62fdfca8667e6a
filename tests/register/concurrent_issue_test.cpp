// Two kelm processes issuing from one register at the same moment receive disjoint serials: two
// processes on one machine with SQLite, and two "lines" against one PostgreSQL server. Each
// process's ZPL holds exactly the serials the register gave its job.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "register/private_postgres.h"
#include "register/serial_register.h"
#include "register/spawned_kelm.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::SpawnedKelm;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `processes` exports of a continued 5,000-item sequence at once, `rounds` times, and checks
// that every serial was issued once and that each file holds its own job's serials.
void issueAtOnce(const std::string& registerLocation, int processes, int rounds) {
  const testing::TempDir dir;
  const std::string log = (dir / "kelm.log").string();
  std::vector<std::string> outputs;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::unique_ptr<SpawnedKelm>> running;
    for (int p = 0; p < processes; ++p) {
      const std::string out = (dir / ("run-" + std::to_string(round) + "-" + std::to_string(p) + ".zpl")).string();
      outputs.push_back(out);
      running.push_back(std::make_unique<SpawnedKelm>(
          std::vector<std::string>{"export", "--set", "workspace.mode=twoDSerial", "--set",
                                   "serialization.count=5000", "--set", "serialization.continue=true",
                                   "--set", "zpl.mode=native", "--set", "print.dpi=203.2",
                                   "--register", registerLocation, "-o", out},
          log));
    }
    for (auto& k : running) ASSERT_EQ(k->wait(), 0) << readFile(log);
  }
  reg::SerialRegister book = reg::SerialRegister::open(registerLocation);
  const auto jobs = book.jobs();
  ASSERT_EQ(jobs.size(), outputs.size());
  std::set<std::string> all;
  std::map<std::string, std::vector<std::string>> byTarget;
  book.forEachSerial({}, [&](const reg::SerialRecord& s) {
    EXPECT_TRUE(all.insert(s.serial).second) << "issued twice: " << s.serial;
    for (const auto& job : jobs)
      if (job.id == s.job) byTarget[job.facts.target].push_back(s.serial);
  });
  EXPECT_EQ(all.size(), outputs.size() * 5000);
  // Numbers 1 … N without a gap: each process continued after the other.
  EXPECT_EQ(*all.begin(), "00001");
  std::string last = std::to_string(outputs.size() * 5000);
  last.insert(0, 5 - last.size(), '0');
  EXPECT_EQ(*all.rbegin(), last);
  const std::regex serial(R"(\^FN1\^FDMA,[^^]*/21/([0-9]+)\^FS)");
  for (const std::string& out : outputs) {
    const std::string zpl = readFile(out);
    std::vector<std::string> inFile;
    for (auto it = std::sregex_iterator(zpl.begin(), zpl.end(), serial); it != std::sregex_iterator(); ++it)
      inFile.push_back((*it)[1]);
    EXPECT_EQ(inFile, byTarget[out]) << out;
  }
}

TEST(ConcurrentIssue, TwoProcessesOnOneSqliteFile) {
  const testing::TempDir dir;
  issueAtOnce((dir / "register.sqlite").string(), 2, 3);
}

TEST(ConcurrentIssue, TwoLinesOnOnePostgresServer) {
  std::unique_ptr<testing::PrivatePostgres> server;
  try {
    server = std::make_unique<testing::PrivatePostgres>();
  } catch (const std::exception& e) {
    FAIL() << "the private PostgreSQL server: " << e.what();
  }
  issueAtOnce(server->freshDatabase(), 2, 3);
}

}  // namespace
}  // namespace kelm
