#include "register/serial_register.h"

#include <charconv>

#include "register/register_error.h"

namespace kelm::reg {
namespace {

// The largest running number (labels' Batch::kMaxNumber): a continued run never passes it.
constexpr std::int64_t kMaxNumber = 1'000'000'000'000'000'000;

const char* const kTables[] = {
    R"(CREATE TABLE IF NOT EXISTS kelm_serials (
         scope TEXT NOT NULL, serial TEXT NOT NULL, number BIGINT, lot TEXT NOT NULL,
         expiry TEXT NOT NULL, state TEXT NOT NULL, job BIGINT NOT NULL, position BIGINT NOT NULL,
         PRIMARY KEY (scope, serial)))",
    "CREATE INDEX IF NOT EXISTS kelm_serials_by_number ON kelm_serials (scope, number)",
    "CREATE INDEX IF NOT EXISTS kelm_serials_by_job ON kelm_serials (job, position)",
    R"(CREATE TABLE IF NOT EXISTS kelm_reprints (
         job BIGINT NOT NULL, position BIGINT NOT NULL, scope TEXT NOT NULL, serial TEXT NOT NULL,
         PRIMARY KEY (job, position)))",
};

// Only the job's key differs between the dialects.
std::string jobsTable(SqlDialect dialect) {
  const std::string id = dialect == SqlDialect::sqlite ? "id INTEGER PRIMARY KEY"
                                                       : "id BIGSERIAL PRIMARY KEY";
  return "CREATE TABLE IF NOT EXISTS kelm_jobs (" + id +
         ", command TEXT NOT NULL, target TEXT NOT NULL, scope TEXT NOT NULL, gtin TEXT NOT NULL,"
         " company_prefix_length BIGINT NOT NULL, domain TEXT NOT NULL, started TEXT NOT NULL,"
         " time_zone TEXT NOT NULL, finished TEXT, state TEXT NOT NULL, items BIGINT NOT NULL,"
         " reprints BIGINT NOT NULL)";
}

std::string stagedTable(SqlDialect dialect) {
  const std::string columns =
      "(position BIGINT PRIMARY KEY, serial TEXT NOT NULL, number BIGINT, lot TEXT NOT NULL, "
      "expiry TEXT NOT NULL)";
  return dialect == SqlDialect::sqlite ? "CREATE TEMP TABLE IF NOT EXISTS kelm_staged " + columns
                                       : "CREATE TEMP TABLE kelm_staged " + columns +
                                             " ON COMMIT DROP";
}

std::int64_t toInt(const SqlValue& value) {
  std::int64_t n = 0;
  if (value) std::from_chars(value->data(), value->data() + value->size(), n);
  return n;
}
std::string text(const SqlValue& value) {
  return value.value_or("");
}
SqlValue number(std::int64_t n) {
  return std::to_string(n);
}

// A join that walks the left table and looks each row up in the right one by its key. SQLite's
// planner, without statistics, may walk a GTIN's million serials and search the staged run for
// each; CROSS JOIN keeps its tables in the order written.
std::string lookupJoin(SqlDialect dialect) {
  return dialect == SqlDialect::sqlite ? " CROSS JOIN " : " JOIN ";
}

// Rolls the transaction back unless it was committed, so a failure never leaves a lock held.
class Transaction {
 public:
  explicit Transaction(SqlConnection& db) : db_(db) { db_.beginWrite(); }
  ~Transaction() {
    if (open_) {
      try {
        db_.exec("ROLLBACK");
      } catch (...) {  // the connection is gone; the database rolls back by itself
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    db_.exec("COMMIT");
    open_ = false;
  }

 private:
  SqlConnection& db_;
  bool open_ = true;
};

// PostgreSQL serializes the issues of one scope with a lock the transaction holds to its end;
// SQLite's write lock, taken by beginWrite, already covers the whole file.
void lockScope(SqlConnection& db, const std::string& scope) {
  if (db.dialect() == SqlDialect::postgresql)
    db.exec("SELECT pg_advisory_xact_lock(hashtext('kelm:' || $1))", {scope});
}

JobRecord jobOf(const SqlRow& r) {
  JobRecord job;
  job.id = toInt(r[0]);
  job.facts = JobFacts{.command = text(r[1]),
                       .target = text(r[2]),
                       .scope = text(r[3]),
                       .gtin = text(r[4]),
                       .companyPrefixLength = toInt(r[5]),
                       .digitalLinkDomain = text(r[6]),
                       .started = text(r[7]),
                       .timeZone = text(r[8])};
  job.finished = text(r[9]);
  job.state = text(r[10]);
  job.items = static_cast<std::size_t>(toInt(r[11]));
  job.reprints = static_cast<std::size_t>(toInt(r[12]));
  return job;
}

constexpr const char* kJobColumns =
    "SELECT id, command, target, scope, gtin, company_prefix_length, domain, started, time_zone, "
    "finished, state, items, reprints FROM kelm_jobs";

}  // namespace

SerialRegister SerialRegister::open(const std::string& location) {
  const bool server = location.starts_with("postgresql://") || location.starts_with("postgres://");
  return SerialRegister(server ? openPostgres(location) : openSqlite(location));
}

SerialRegister::SerialRegister(std::unique_ptr<SqlConnection> connection)
    : db_(std::move(connection)) {
  createSchema();
}

void SerialRegister::createSchema() {
  Transaction transaction(*db_);
  // Two lines starting at once against a new PostgreSQL database would race to make the tables.
  if (db_->dialect() == SqlDialect::postgresql) lockScope(*db_, "schema");
  db_->exec(jobsTable(db_->dialect()));
  for (const char* sql : kTables) db_->exec(sql);
  transaction.commit();
}

IssuedJob SerialRegister::issue(const IssueRequest& request) {
  const JobFacts& facts = request.job;
  Transaction transaction(*db_);
  lockScope(*db_, facts.scope);
  IssuedJob issued;
  if (request.continued) {
    const ContinuedSequence& run = *request.continued;
    const auto last =
        db_->rows("SELECT MAX(number) FROM kelm_serials WHERE scope = $1", {facts.scope});
    issued.start = last.empty() || !last[0][0] ? run.startWhenNew : toInt(last[0][0]) + 1;
    if (run.count > 0 && issued.start > kMaxNumber - (run.count - 1)) {
      throw RegisterError("the run continues after " + std::to_string(issued.start - 1) +
                          ", so its last number would pass " + std::to_string(kMaxNumber));
    }
  }
  db_->exec(stagedTable(db_->dialect()));
  db_->exec("DELETE FROM kelm_staged");
  std::int64_t position = 0;
  if (request.continued) {
    const ContinuedSequence& run = *request.continued;
    db_->load("kelm_staged", 5, [&](SqlRow& row) {
      if (position >= run.count) return false;
      const std::int64_t n = issued.start + position;
      std::string digits = std::to_string(n);
      if (static_cast<std::int64_t>(digits.size()) < run.padding)
        digits.insert(0, static_cast<std::size_t>(run.padding) - digits.size(), '0');
      row = {number(position), run.prefix + digits, number(n), run.lot, run.expiry};
      ++position;
      return true;
    });
  } else {
    // The run hands its serials over one at a time; they are staged in batches.
    std::vector<SqlRow> pending;
    const auto flush = [&] {
      std::size_t i = 0;
      db_->load("kelm_staged", 5, [&](SqlRow& row) {
        if (i == pending.size()) return false;
        row = std::move(pending[i++]);
        return true;
      });
      pending.clear();
    };
    request.serials([&](const IssuedSerial& s) {
      pending.push_back({number(position++), s.serial,
                         s.number ? number(*s.number) : SqlValue(), s.lot, s.expiry});
      if (pending.size() == 4096) flush();
    });
    flush();
  }
  issued.items = static_cast<std::size_t>(position);

  // The first serial, in run order, that the register holds already.
  const std::string join = lookupJoin(db_->dialect());
  const std::string collisions = "SELECT st.position, st.serial, s.state, s.job FROM kelm_staged st" +
                                 join + "kelm_serials s ON s.scope = $1 AND s.serial = st.serial "
                                 "ORDER BY st.position";
  std::optional<SerialCollision> collision;
  std::optional<SerialCollision> voided;
  db_->run(request.reprint ? collisions : collisions + " LIMIT 1", {facts.scope},
           [&](const SqlRow& r) {
             ++issued.reprints;
             SerialCollision found(text(r[1]), toInt(r[3]), text(r[2]),
                                   static_cast<std::size_t>(toInt(r[0])));
             if (!collision) collision = found;
             if (text(r[2]) == "voided" && !voided) voided = found;
           });
  if (collision && !request.reprint) throw *collision;
  if (voided) {
    throw RegisterError("serial '" + voided->serial() + "' was voided (job " +
                        std::to_string(voided->job()) + "); a voided serial is never printed again");
  }

  const auto ids = db_->rows(
      "INSERT INTO kelm_jobs (command, target, scope, gtin, company_prefix_length, domain, "
      "started, time_zone, finished, state, items, reprints) VALUES ($1, $2, $3, $4, $5, $6, $7, "
      "$8, NULL, 'running', $9, $10) RETURNING id",
      {facts.command, facts.target, facts.scope, facts.gtin, number(facts.companyPrefixLength),
       facts.digitalLinkDomain, facts.started, facts.timeZone,
       number(static_cast<std::int64_t>(issued.items)),
       number(static_cast<std::int64_t>(issued.reprints))});
  issued.id = toInt(ids.at(0).at(0));
  if (issued.reprints > 0) {
    db_->exec("INSERT INTO kelm_reprints (job, position, scope, serial) SELECT $2, st.position, $1, "
              "st.serial FROM kelm_staged st" + join + "kelm_serials s ON s.scope = $1 AND "
              "s.serial = st.serial",
              {facts.scope, number(issued.id)});
  }
  db_->exec("INSERT INTO kelm_serials (scope, serial, number, lot, expiry, state, job, position) "
            "SELECT $1, st.serial, st.number, st.lot, st.expiry, 'issued', $2, st.position FROM "
            "kelm_staged st WHERE NOT EXISTS (SELECT 1 FROM kelm_serials s WHERE s.scope = $1 AND "
            "s.serial = st.serial)",
            {facts.scope, number(issued.id)});
  db_->exec("DELETE FROM kelm_staged");
  transaction.commit();
  return issued;
}

void SerialRegister::markPrinted(std::int64_t job, std::size_t items) {
  Transaction transaction(*db_);
  const SqlValue sent = number(static_cast<std::int64_t>(items));
  db_->exec("UPDATE kelm_serials SET state = 'printed' WHERE job = $1 AND position < $2 AND "
            "state = 'issued'",
            {number(job), sent});
  db_->exec("UPDATE kelm_serials SET state = 'printed' WHERE state = 'issued' AND (scope, serial) IN "
            "(SELECT scope, serial FROM kelm_reprints WHERE job = $1 AND position < $2)",
            {number(job), sent});
  transaction.commit();
}

void SerialRegister::finish(std::int64_t job, const std::string& state, const std::string& at) {
  Transaction transaction(*db_);
  db_->exec("UPDATE kelm_jobs SET state = $2, finished = $3 WHERE id = $1",
            {number(job), state, at});
  transaction.commit();
}

std::size_t SerialRegister::voidJob(std::int64_t job) {
  Transaction transaction(*db_);
  std::size_t changed =
      db_->rows("UPDATE kelm_serials SET state = 'voided' WHERE job = $1 AND state <> 'voided' "
                "RETURNING serial",
                {number(job)})
          .size();
  changed += db_->rows("UPDATE kelm_serials SET state = 'voided' WHERE state <> 'voided' AND "
                       "(scope, serial) IN (SELECT scope, serial FROM kelm_reprints WHERE job = $1) "
                       "RETURNING serial",
                       {number(job)})
                 .size();
  transaction.commit();
  return changed;
}

std::size_t SerialRegister::voidSerial(const std::string& scope, const std::string& serial) {
  Transaction transaction(*db_);
  const auto changed = db_->rows(
      "UPDATE kelm_serials SET state = 'voided' WHERE scope = $1 AND serial = $2 AND state <> "
      "'voided' RETURNING serial",
      {scope, serial});
  transaction.commit();
  return changed.size();
}

std::vector<JobRecord> SerialRegister::jobs() {
  std::vector<JobRecord> all;
  db_->run(std::string(kJobColumns) + " ORDER BY id", {},
           [&](const SqlRow& r) { all.push_back(jobOf(r)); });
  return all;
}

std::optional<JobRecord> SerialRegister::job(std::int64_t id) {
  std::optional<JobRecord> found;
  db_->run(std::string(kJobColumns) + " WHERE id = $1", {number(id)},
           [&](const SqlRow& r) { found = jobOf(r); });
  return found;
}

void SerialRegister::forEachSerial(const SerialFilter& filter,
                                   const std::function<void(const SerialRecord&)>& visit) {
  const auto record = [&](const SqlRow& r) {
    visit(SerialRecord{.scope = text(r[0]),
                       .serial = text(r[1]),
                       .number = r[2] ? std::optional<std::int64_t>(toInt(r[2])) : std::nullopt,
                       .lot = text(r[3]),
                       .expiry = text(r[4]),
                       .state = text(r[5]),
                       .job = toInt(r[6]),
                       .position = toInt(r[7])});
  };
  const std::string columns = "scope, serial, number, lot, expiry, state, job, position";
  if (filter.job) {
    db_->run("SELECT " + columns + " FROM kelm_serials WHERE job = $1 UNION ALL SELECT s.scope, "
             "s.serial, s.number, s.lot, s.expiry, s.state, s.job, r.position FROM kelm_reprints r" +
             lookupJoin(db_->dialect()) + "kelm_serials s ON s.scope = r.scope AND s.serial = r.serial WHERE r.job = $1 "
             "ORDER BY 8",
             {number(*filter.job)}, record);
  } else if (filter.scope) {
    db_->run("SELECT " + columns + " FROM kelm_serials WHERE scope = $1 ORDER BY job, position",
             {*filter.scope}, record);
  } else {
    db_->run("SELECT " + columns + " FROM kelm_serials ORDER BY scope, job, position", {}, record);
  }
}

}  // namespace kelm::reg
