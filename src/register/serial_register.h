// The serial register: every serial an export or a print issued, per GTIN (or per design for
// other data), with its state and the job that issued it. Issuing a run is one transaction that
// holds the register's write lock, so two processes never receive the same serial, and a run
// that would issue a serial again is refused before anything is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "register/sql_connection.h"

namespace kelm::reg {

// A serial as a run issues it: its running number for a run of running numbers, and the lot and
// expiry (YYMMDD) it is printed with, empty where there are none.
struct IssuedSerial {
  std::string serial;
  std::optional<std::int64_t> number;
  std::string lot;
  std::string expiry;
};
using SerialSink = std::function<void(const IssuedSerial&)>;

// A run of running numbers that starts after the last number the register issued for its scope.
struct ContinuedSequence {
  std::string prefix;
  std::int64_t padding = 0;
  std::int64_t count = 0;
  std::int64_t startWhenNew = 1;  // the run's own start, used when nothing was issued yet
  std::string lot;
  std::string expiry;
};

// What the register keeps of a job besides its serials: enough to write its commissioning events.
struct JobFacts {
  std::string command;  // "export" or "print"
  std::string target;   // the file or the printer
  std::string scope;    // "01:" + GTIN-14, or "design:" + the design's name
  std::string gtin;     // the GTIN-14; empty for other data
  std::int64_t companyPrefixLength = 7;
  std::string digitalLinkDomain;
  std::string started;   // ISO 8601 with its offset, e.g. 2026-03-01T09:30:00.000+01:00
  std::string timeZone;  // +01:00
};

struct IssueRequest {
  JobFacts job;
  // Serials already issued are printed again and recorded as reprints instead of refused.
  bool reprint = false;
  // Either the run continues a sequence, or `serials` hands over each serial in run order.
  std::optional<ContinuedSequence> continued;
  std::function<void(const SerialSink&)> serials;
};

struct IssuedJob {
  std::int64_t id = 0;
  std::int64_t start = 0;  // the first running number of a continued sequence
  std::size_t items = 0;
  std::size_t reprints = 0;
};

struct JobRecord {
  std::int64_t id = 0;
  JobFacts facts;
  std::string finished;  // empty while running
  std::string state;     // running, done, failed
  std::size_t items = 0;
  std::size_t reprints = 0;
};

struct SerialRecord {
  std::string scope;
  std::string serial;
  std::optional<std::int64_t> number;
  std::string lot;
  std::string expiry;
  std::string state;  // issued, printed, voided
  std::int64_t job = 0;
  std::int64_t position = 0;  // within its job, from 0
};

struct SerialFilter {
  std::optional<std::int64_t> job;  // the serials the job issued or reprinted
  std::optional<std::string> scope;
};

class SerialRegister {
 public:
  // "postgresql://…" (or "postgres://…") names a server; anything else a SQLite file.
  static SerialRegister open(const std::string& location);
  explicit SerialRegister(std::unique_ptr<SqlConnection> connection);

  // Records a run's serials as issued by a new job, all or nothing. Throws SerialCollision naming
  // the first serial, in run order, that was issued before (unless request.reprint, which records
  // a reprint; a voided serial is refused even then), and RegisterError when the database fails.
  IssuedJob issue(const IssueRequest& request);
  // The job's first `items` serials (reprints included) were sent to the printer.
  void markPrinted(std::int64_t job, std::size_t items);
  // The job ended: "done" or "failed". Its serials stay recorded, so none is issued again.
  void finish(std::int64_t job, const std::string& state, const std::string& at);
  // Voids every serial of the job, or one serial of a scope; returns how many changed.
  std::size_t voidJob(std::int64_t job);
  std::size_t voidSerial(const std::string& scope, const std::string& serial);

  std::vector<JobRecord> jobs();
  std::optional<JobRecord> job(std::int64_t id);
  // The serials matching `filter`, a job's in its run order (a reprint with the job that issued
  // it), each visited as it is read.
  void forEachSerial(const SerialFilter& filter, const std::function<void(const SerialRecord&)>& visit);

 private:
  void createSchema();
  std::unique_ptr<SqlConnection> db_;
};

}  // namespace kelm::reg
