// PostgreSQL through libpq, loaded the first time a register names a server: linking it would load
// its dependencies (OpenSSL, Kerberos, LDAP) into every start of kelm.
#include <dlfcn.h>
#include <libpq-fe.h>

#include "register/register_error.h"
#include "register/sql_connection.h"

namespace kelm::reg {
namespace {

constexpr const char* kLibraryName = "libpq.so.5";

struct PqLibrary {
  decltype(&::PQconnectdb) PQconnectdb;
  decltype(&::PQstatus) PQstatus;
  decltype(&::PQerrorMessage) PQerrorMessage;
  decltype(&::PQfinish) PQfinish;
  decltype(&::PQexec) PQexec;
  decltype(&::PQsendQueryParams) PQsendQueryParams;
  decltype(&::PQsetSingleRowMode) PQsetSingleRowMode;
  decltype(&::PQgetResult) PQgetResult;
  decltype(&::PQresultStatus) PQresultStatus;
  decltype(&::PQresultErrorMessage) PQresultErrorMessage;
  decltype(&::PQntuples) PQntuples;
  decltype(&::PQnfields) PQnfields;
  decltype(&::PQgetvalue) PQgetvalue;
  decltype(&::PQgetlength) PQgetlength;
  decltype(&::PQgetisnull) PQgetisnull;
  decltype(&::PQclear) PQclear;
  decltype(&::PQputCopyData) PQputCopyData;
  decltype(&::PQputCopyEnd) PQputCopyEnd;
};

RegisterError loadError() {
  const char* reason = dlerror();
  return RegisterError(std::string("cannot load the PostgreSQL library ") + kLibraryName + ": " +
                       (reason == nullptr ? "unknown reason" : reason));
}

PqLibrary load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);  // kept until the process ends
  if (library == nullptr) throw loadError();
  PqLibrary pq{};
  const auto resolve = [&](const char* name, auto& slot) {
    void* address = dlsym(library, name);
    if (address == nullptr) throw loadError();
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
  };
#define KELM_RESOLVE(name) resolve(#name, pq.name)
  KELM_RESOLVE(PQconnectdb);
  KELM_RESOLVE(PQstatus);
  KELM_RESOLVE(PQerrorMessage);
  KELM_RESOLVE(PQfinish);
  KELM_RESOLVE(PQexec);
  KELM_RESOLVE(PQsendQueryParams);
  KELM_RESOLVE(PQsetSingleRowMode);
  KELM_RESOLVE(PQgetResult);
  KELM_RESOLVE(PQresultStatus);
  KELM_RESOLVE(PQresultErrorMessage);
  KELM_RESOLVE(PQntuples);
  KELM_RESOLVE(PQnfields);
  KELM_RESOLVE(PQgetvalue);
  KELM_RESOLVE(PQgetlength);
  KELM_RESOLVE(PQgetisnull);
  KELM_RESOLVE(PQclear);
  KELM_RESOLVE(PQputCopyData);
  KELM_RESOLVE(PQputCopyEnd);
#undef KELM_RESOLVE
  return pq;
}

const PqLibrary& pq() {
  static const PqLibrary library = load();
  return library;
}

// A message of libpq's without its trailing line break.
std::string trimmed(const char* text) {
  std::string s = text == nullptr ? "" : text;
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// COPY's text format: backslash, tab and line breaks escaped; NULL is \N.
void appendCopyField(std::string& line, const SqlValue& value) {
  if (!value) {
    line += "\\N";
    return;
  }
  for (const char c : *value) {
    switch (c) {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += c;
    }
  }
}

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& uri) : uri_(uri) {
    conn_ = pq().PQconnectdb(uri.c_str());
    if (conn_ == nullptr || pq().PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = conn_ ? trimmed(pq().PQerrorMessage(conn_)) : "out of memory";
      if (conn_) pq().PQfinish(conn_);
      conn_ = nullptr;
      throw RegisterError("cannot connect to the serial register: " + why);
    }
    // "relation already exists, skipping" and the like are no news to the user.
    exec("SET client_min_messages = warning");
  }
  ~PostgresConnection() override {
    if (conn_) pq().PQfinish(conn_);
  }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  SqlDialect dialect() const override { return SqlDialect::postgresql; }

  void run(std::string_view sql, const std::vector<SqlValue>& params,
           const RowVisitor& visit) override {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const SqlValue& p : params) values.push_back(p ? p->c_str() : nullptr);
    const std::string text(sql);
    if (!pq().PQsendQueryParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr,
                                values.data(), nullptr, nullptr, 0)) {
      fail(trimmed(pq().PQerrorMessage(conn_)));
    }
    // One row at a time: a million rows are never held by libpq either.
    pq().PQsetSingleRowMode(conn_);
    std::string failure;
    SqlRow row;
    while (PGresult* result = pq().PQgetResult(conn_)) {
      const ExecStatusType status = pq().PQresultStatus(result);
      if (status == PGRES_SINGLE_TUPLE) {
        const int columns = pq().PQnfields(result);
        row.assign(static_cast<std::size_t>(columns), std::nullopt);
        for (int i = 0; i < columns; ++i) {
          if (!pq().PQgetisnull(result, 0, i)) {
            row[static_cast<std::size_t>(i)].emplace(
                pq().PQgetvalue(result, 0, i),
                static_cast<std::size_t>(pq().PQgetlength(result, 0, i)));
          }
        }
        try {
          if (failure.empty()) visit(row);
        } catch (...) {
          pq().PQclear(result);
          drain();
          throw;
        }
      } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && failure.empty()) {
        failure = trimmed(pq().PQresultErrorMessage(result));
      }
      pq().PQclear(result);
    }
    if (!failure.empty()) fail(failure);
  }

  void load(std::string_view table, std::size_t columns, const RowSource& next) override {
    const std::string copy = "COPY " + std::string(table) + " FROM STDIN";
    PGresult* started = pq().PQexec(conn_, copy.c_str());
    const bool copying = pq().PQresultStatus(started) == PGRES_COPY_IN;
    const std::string why = trimmed(pq().PQresultErrorMessage(started));
    pq().PQclear(started);
    if (!copying) fail(why);
    SqlRow row(columns);
    std::string buffer;
    const auto flush = [&] {
      if (pq().PQputCopyData(conn_, buffer.data(), static_cast<int>(buffer.size())) != 1)
        fail(trimmed(pq().PQerrorMessage(conn_)));
      buffer.clear();
    };
    while (next(row)) {
      for (std::size_t i = 0; i < columns; ++i) {
        if (i) buffer += '\t';
        appendCopyField(buffer, row[i]);
      }
      buffer += '\n';
      if (buffer.size() > (1u << 20)) flush();
    }
    if (!buffer.empty()) flush();
    if (pq().PQputCopyEnd(conn_, nullptr) != 1) fail(trimmed(pq().PQerrorMessage(conn_)));
    std::string failure;
    while (PGresult* result = pq().PQgetResult(conn_)) {
      if (pq().PQresultStatus(result) != PGRES_COMMAND_OK && failure.empty())
        failure = trimmed(pq().PQresultErrorMessage(result));
      pq().PQclear(result);
    }
    if (!failure.empty()) fail(failure);
  }

  void beginWrite() override { exec("BEGIN"); }

 private:
  void drain() {
    while (PGresult* result = pq().PQgetResult(conn_)) pq().PQclear(result);
  }
  [[noreturn]] void fail(const std::string& why) {
    throw RegisterError("the serial register (PostgreSQL): " + why);
  }

  std::string uri_;
  PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& uri) {
  return std::make_unique<PostgresConnection>(uri);
}

}  // namespace kelm::reg
