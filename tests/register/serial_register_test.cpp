// The register's rules, held on both databases it runs on: a SQLite file and a private
// PostgreSQL server. Serials are issued all or nothing, never twice without --reprint, a
// continued sequence starts after the last number of its GTIN, and "printed" follows the job.
#include <gtest/gtest.h>

#include <memory>

#include "register/private_postgres.h"
#include "register/register_error.h"
#include "register/serial_register.h"
#include "support/temp_dir.h"

namespace kelm::reg {
namespace {

// The two databases every test runs against, one instantiation each.
enum class Backend { sqlite, postgresql };

// Each test gets a fresh temp directory and, on PostgreSQL, a fresh database on a server shared by
// the whole suite.
class SerialRegisterTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Starts the server once per suite. A failure is kept as text rather than thrown, so the SQLite
  // tests still run and only the PostgreSQL ones fail, from location().
  static void SetUpTestSuite() {
    try {
      postgres_ = std::make_unique<testing::PrivatePostgres>();
    } catch (const std::exception& e) {
      postgresFailure_ = e.what();
    }
  }
  static void TearDownTestSuite() { postgres_.reset(); }

  // A file in the test's temp directory for SQLite. For PostgreSQL, a database URI is created on
  // the first call and reused after that, so a second open in the same test sees the same data.
  std::string location() {
    if (GetParam() == Backend::sqlite) return (dir_ / "register.sqlite").string();
    if (!postgres_) throw std::runtime_error("the private PostgreSQL server: " + postgresFailure_);
    if (uri_.empty()) uri_ = postgres_->freshDatabase();
    return uri_;
  }
  SerialRegister open() { return SerialRegister::open(location()); }

  // The GTIN is the scope without its three-character prefix: "01:80614141123458" gives
  // "80614141123458".
  static JobFacts facts(const std::string& scope = "01:80614141123458") {
    return JobFacts{.command = "export", .target = "run.pdf", .scope = scope,
                    .gtin = scope.substr(3), .started = "2026-03-01T09:30:00.000+01:00",
                    .timeZone = "+01:00"};
  }
  // The lambda holds its own copy of the serials, so the request outlives the argument. Each
  // serial reaches the sink with lot "L1".
  static IssueRequest listOf(std::vector<std::string> serials, bool reprint = false) {
    return IssueRequest{.job = facts(), .reprint = reprint, .serials = [serials](const SerialSink& sink) {
                          for (const auto& s : serials) sink(IssuedSerial{.serial = s, .lot = "L1"});
                        }};
  }
  // Asks the register to number serials itself, with prefix "A" and four digits; start is used
  // only when the GTIN has no serials yet.
  static IssueRequest continued(std::int64_t count, std::int64_t start = 1) {
    return IssueRequest{.job = facts(),
                        .continued = ContinuedSequence{.prefix = "A", .padding = 4,
                                                       .count = count, .startWhenNew = start}};
  }
  // Gathers the serials the filter passes, in the order forEachSerial yields them.
  std::vector<SerialRecord> serials(SerialRegister& book, SerialFilter filter = {}) {
    std::vector<SerialRecord> all;
    book.forEachSerial(filter, [&](const SerialRecord& s) { all.push_back(s); });
    return all;
  }

  static std::unique_ptr<testing::PrivatePostgres> postgres_;
  static std::string postgresFailure_;
  testing::TempDir dir_;
  std::string uri_;
};
std::unique_ptr<testing::PrivatePostgres> SerialRegisterTest::postgres_;
std::string SerialRegisterTest::postgresFailure_;

TEST_P(SerialRegisterTest, AContinuedSequenceStartsAfterTheLastNumberOfItsGtin) {
  SerialRegister book = open();
  const IssuedJob first = book.issue(continued(3, 7));
  EXPECT_EQ(first.start, 7);  // nothing issued yet: the run's own start
  const IssuedJob second = book.issue(continued(2, 1));
  // The first run took 7, 8 and 9, so this one starts at 10 and its own start of 1 is ignored.
  EXPECT_EQ(second.start, 10);
  // Another GTIN has a sequence of its own.
  IssueRequest other = continued(1, 1);
  other.job = facts("01:09506000134352");
  EXPECT_EQ(book.issue(other).start, 1);
  std::vector<std::string> names;
  for (const SerialRecord& s : serials(book, {.job = second.id})) names.push_back(s.serial);
  // Prefix "A" with four digits of padding turns 10 into "A0010".
  EXPECT_EQ(names, (std::vector<std::string>{"A0010", "A0011"}));
}

TEST_P(SerialRegisterTest, ARunThatRepeatsASerialIsRefusedWholeNamingTheFirst) {
  SerialRegister book = open();
  // Serials that look like formulas or signed numbers are stored as plain text.
  const IssuedJob first = book.issue(listOf({"=1+2", "-3+4", "X"}));
  try {
    book.issue(listOf({"new", "X", "-3+4"}));
    FAIL() << "a repeated serial was issued";
  } catch (const SerialCollision& e) {
    EXPECT_EQ(e.serial(), "X");  // the first in run order, not in the register's order
    EXPECT_EQ(e.job(), first.id);
    // Run items are counted from one: "X" is the second item of the refused run.
    EXPECT_NE(std::string(e.what()).find("item 2 of the run"), std::string::npos) << e.what();
  }
  // Nothing of the refused run was recorded, not even its new serial, and no job.
  EXPECT_EQ(serials(book).size(), 3u);
  EXPECT_EQ(book.jobs().size(), 1u);
}

TEST_P(SerialRegisterTest, AReprintIsRecordedAndPrintedFollowsTheJob) {
  SerialRegister book = open();
  const IssuedJob first = book.issue(listOf({"S1", "S2"}));
  // With reprint set, the already issued S2 is taken again instead of refused; items counts both
  // serials, reprints only S2.
  const IssuedJob again = book.issue(listOf({"S2", "S3"}, true));
  EXPECT_EQ(again.items, 2u);
  EXPECT_EQ(again.reprints, 1u);
  EXPECT_EQ(book.job(again.id)->reprints, 1u);
  const std::vector<SerialRecord> job = serials(book, {.job = again.id});
  ASSERT_EQ(job.size(), 2u);
  EXPECT_EQ(job[0].serial, "S2");
  EXPECT_EQ(job[0].job, first.id);  // issued by the first job, reprinted by this one
  EXPECT_EQ(job[1].job, again.id);
  // Only what was sent becomes printed: the reprint job's first item.
  book.markPrinted(again.id, 1);
  // A serial's state, searched across the whole register, or "absent" when no record has it.
  const auto stateOf = [&](const std::string& serial) {
    for (const SerialRecord& s : serials(book))
      if (s.serial == serial) return s.state;
    return std::string("absent");
  };
  EXPECT_EQ(stateOf("S1"), "issued");
  // S2 turns printed even though the first job issued it, because it is the reprint job's first
  // item.
  EXPECT_EQ(stateOf("S2"), "printed");
  EXPECT_EQ(stateOf("S3"), "issued");
  book.finish(again.id, "done", "2026-03-01T09:31:00.000+01:00");
  EXPECT_EQ(book.job(again.id)->state, "done");
}

TEST_P(SerialRegisterTest, AVoidedSerialIsNeverIssuedAgain) {
  SerialRegister book = open();
  const IssuedJob first = book.issue(listOf({"S1", "S2"}));
  // The count of serials voided: 1 the first time, 0 once S1 is already void.
  EXPECT_EQ(book.voidSerial("01:80614141123458", "S1"), 1u);
  EXPECT_EQ(book.voidSerial("01:80614141123458", "S1"), 0u);
  // A voided serial still collides on a plain issue.
  EXPECT_THROW(book.issue(listOf({"S1"})), SerialCollision);
  // Even a reprint cannot bring it back: the issue is refused with a RegisterError.
  EXPECT_THROW(book.issue(listOf({"S1"}, true)), RegisterError);
  EXPECT_EQ(book.voidJob(first.id), 1u);  // S2; S1 was voided already
}

TEST_P(SerialRegisterTest, TextRoundTripsWhateverItHolds) {
  SerialRegister book = open();
  // Tab, backslash, newline, quote, punctuation and non-ASCII UTF-8 must all come back byte for
  // byte, in issue order.
  const std::vector<std::string> odd = {"a\tb", "back\\slash", "line\nbreak", "'quote", "%&/<>?",
                                        "ÄÖ€"};
  const IssuedJob job = book.issue(listOf(odd));
  std::vector<std::string> back;
  for (const SerialRecord& s : serials(book, {.job = job.id})) back.push_back(s.serial);
  EXPECT_EQ(back, odd);
}

// Every TEST_P runs once per backend, named "SQLite" or "PostgreSQL" in the output.
INSTANTIATE_TEST_SUITE_P(Databases, SerialRegisterTest,
                         ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& info) {
                           return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
}  // namespace kelm::reg
