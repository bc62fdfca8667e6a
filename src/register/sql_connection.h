// One connection to the database that holds the serial register: SQLite on one machine,
// PostgreSQL for lines that share one. The register's SQL is written once, with $1, $2, …
// parameters; each connection runs it in its own dialect.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm::reg {

using SqlValue = std::optional<std::string>;  // none is SQL NULL
using SqlRow = std::vector<SqlValue>;
using RowVisitor = std::function<void(const SqlRow&)>;
// Fills the next row to load and returns true, or returns false at the end.
using RowSource = std::function<bool(SqlRow&)>;

enum class SqlDialect { sqlite, postgresql };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect dialect() const = 0;

  // Runs one statement with its parameters, handing each result row to `visit` as it arrives
  // (a million rows are never held at once). Throws RegisterError with the database's message.
  virtual void run(std::string_view sql, const std::vector<SqlValue>& params,
                   const RowVisitor& visit) = 0;
  // Appends rows of `columns` values to `table` as fast as the database takes them.
  virtual void load(std::string_view table, std::size_t columns, const RowSource& next) = 0;
  // Starts a transaction that writes: SQLite takes the database's write lock at once (waiting for
  // another writer), so two processes never interleave their issues.
  virtual void beginWrite() = 0;

  void exec(std::string_view sql, const std::vector<SqlValue>& params = {}) {
    run(sql, params, [](const SqlRow&) {});
  }
  std::vector<SqlRow> rows(std::string_view sql, const std::vector<SqlValue>& params = {}) {
    std::vector<SqlRow> all;
    run(sql, params, [&](const SqlRow& row) { all.push_back(row); });
    return all;
  }
};

// The SQLite database file at `path`, made when missing (its folder too).
std::unique_ptr<SqlConnection> openSqlite(const std::filesystem::path& path);
// The PostgreSQL database a postgresql:// (or postgres://) URI names, through libpq, which is
// loaded on first use.
std::unique_ptr<SqlConnection> openPostgres(const std::string& uri);

}  // namespace kelm::reg
