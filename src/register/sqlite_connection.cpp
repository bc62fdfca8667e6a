/*
 * Implements SqlConnection over one SQLite database file. It opens the file, creating it and its
 * folder, and keeps one prepared statement per distinct SQL text for the life of the connection.
 * It rewrites $n parameters to ?n, binds every parameter as text or NULL, and hands each result
 * row to the visitor as strings. Each call resets its statement before binding and after stepping,
 * so the cached statement can serve the next call. Every failure becomes a RegisterError carrying
 * the file's path and SQLite's message.
 */
#include <sqlite3.h>

#include <map>
#include <system_error>

#include "register/register_error.h"
#include "register/sql_connection.h"

namespace kelm::reg {
namespace {

// Another process holding the write lock is waited for this long before the run is refused.
constexpr int kBusyTimeoutMs = 120'000;

// "$1" parameters become SQLite's numbered "?1".
std::string sqliteSql(std::string_view sql) {
  // The number after the sign is kept: "$2" becomes "?2", so a parameter used twice in one
  // statement still binds once.
  std::string out(sql);
  for (char& c : out) {
    if (c == '$') c = '?';
  }
  return out;
}

class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::filesystem::path& path) : path_(path.string()) {
    std::error_code ignored;
    // A folder that cannot be made is ignored here; sqlite3_open_v2 then fails and reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    // NOMUTEX leaves this connection unserialised, so it must not be used by two threads at once.
    const int status = sqlite3_open_v2(path_.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                           SQLITE_OPEN_NOMUTEX,
                                       nullptr);
    if (status != SQLITE_OK) {
      // SQLite may hand back a handle even when opening fails; its message is the more specific
      // one, and the handle must still be closed.
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
      sqlite3_close(db_);
      db_ = nullptr;
      throw RegisterError("cannot open the serial register '" + path_ + "': " + why);
    }
    // This makes BEGIN IMMEDIATE wait up to two minutes for another process's write lock instead
    // of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
  }
  ~SqliteConnection() override {
    // Every cached statement is finalized first, because sqlite3_close refuses to close a handle
    // with statements still open.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlDialect dialect() const override { return SqlDialect::sqlite; }

  void run(std::string_view sql, const std::vector<SqlValue>& params,
           const RowVisitor& visit) override {
    sqlite3_stmt* statement = prepared(sql);
    bind(statement, params);
    const int columns = sqlite3_column_count(statement);
    // One row buffer is reused for every step, so the visitor's reference is only valid until it
    // returns.
    SqlRow row(static_cast<std::size_t>(columns));
    for (;;) {
      const int status = sqlite3_step(statement);
      if (status == SQLITE_DONE) break;
      if (status != SQLITE_ROW) fail(statement);
      for (int i = 0; i < columns; ++i) {
        auto& value = row[static_cast<std::size_t>(i)];
        if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
          value.reset();
        } else {
          // Every value is read as text, so an integer column arrives as its decimal digits;
          // column_text is called before column_bytes so the byte count matches that text.
          const auto* text = sqlite3_column_text(statement, i);
          value.emplace(reinterpret_cast<const char*>(text),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
        }
      }
      visit(row);
    }
    // Resetting after SQLITE_DONE releases the statement's read or write hold on the database.
    sqlite3_reset(statement);
  }

  void load(std::string_view table, std::size_t columns, const RowSource& next) override {
    // For three columns this builds "INSERT INTO t VALUES (?1,?2,?3)"; the text is cached like any
    // other statement. No transaction is begun here, so inside the caller's transaction all rows
    // commit together.
    std::string sql = "INSERT INTO " + std::string(table) + " VALUES (";
    for (std::size_t i = 0; i < columns; ++i) sql += (i ? ",?" : "?") + std::to_string(i + 1);
    sql += ")";
    sqlite3_stmt* statement = prepared(sql);
    SqlRow row(columns);
    while (next(row)) {
      bind(statement, row);
      if (sqlite3_step(statement) != SQLITE_DONE) fail(statement);
      sqlite3_reset(statement);
    }
  }

  // IMMEDIATE takes the write lock when the transaction begins, not at its first write, so a
  // second writer waits here before reading anything.
  void beginWrite() override { exec("BEGIN IMMEDIATE"); }

 private:
  sqlite3_stmt* prepared(std::string_view sql) {
    // The cache key is the SQL as given, before the $ rewrite; entries are never removed.
    const std::string key(sql);
    if (const auto it = statements_.find(key); it != statements_.end()) return it->second;
    const std::string text = sqliteSql(sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
      throw RegisterError("the serial register '" + path_ + "': " + sqlite3_errmsg(db_));
    }
    statements_.emplace(key, statement);
    return statement;
  }

  void bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params) {
    // The reset comes first because a statement left mid-step, for example when a visitor threw,
    // refuses new bindings.
    sqlite3_reset(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      const int status =
          params[i] ? sqlite3_bind_text(statement, at, params[i]->data(),
                                        static_cast<int>(params[i]->size()), SQLITE_TRANSIENT)
                    : sqlite3_bind_null(statement, at);
      if (status != SQLITE_OK) fail(statement);
    }
  }

  [[noreturn]] void fail(sqlite3_stmt* statement) {
    // The message is read before the reset, which can replace it.
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    throw RegisterError("the serial register '" + path_ + "': " + why);
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> openSqlite(const std::filesystem::path& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace kelm::reg
