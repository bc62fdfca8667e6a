/*
 * Builds and appends the job log's records. jobLine turns a JobRecord into one compact JSON line
 * with a fixed key order. appendJobRecord writes that line and its newline with a single O_APPEND
 * write, after making the folder. jobLogPath picks the file from XDG_DATA_HOME or HOME. Failures
 * come back as a message, not an exception.
 */
#include "printing/job_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace kelm::printing {
namespace {

// Only count is always present; the serial keys appear only when set, so a plain design's items
// read {"count":N}.
nlohmann::ordered_json itemsJson(const JobItems& items) {
  nlohmann::ordered_json json = {{"count", items.count}};
  if (items.firstSerial) json["firstSerial"] = *items.firstSerial;
  if (items.lastSerial) json["lastSerial"] = *items.lastSerial;
  return json;
}

// Unlike itemsJson, this keeps the key and writes null when the value is missing, so those fields
// are in every line.
template <typename T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::filesystem::path jobLogPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // The XDG rule: a relative path is ignored.
  if (data != nullptr && data[0] == '/') return std::filesystem::path(data) / "kelm/jobs.jsonl";
  // An unset or empty HOME falls back to "/", so the path stays absolute:
  // /.local/share/kelm/jobs.jsonl.
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/") /
         ".local/share/kelm/jobs.jsonl";
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string jobLine(const JobRecord& r) {
  nlohmann::ordered_json json = {{"time", r.time},
                         {"printer", r.printer},
                         {"deviceUri", r.deviceUri},
                         {"jobId", orNull(r.jobId)},
                         {"design", orNull(r.design)},
                         {"designSha256", orNull(r.designSha256)},
                         {"title", orNull(r.title)},
                         {"copies", r.copies},
                         {"items", itemsJson(r.items)},
                         {"bytes", r.bytes},
                         {"outcome", r.outcome}};
  // message and accepted are left out rather than null, so a sent job's line ends at outcome.
  if (r.message) json["message"] = *r.message;
  if (r.accepted) json["accepted"] = itemsJson(*r.accepted);
  // Invalid UTF-8 in a path or message is replaced, never a reason to lose the record.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::string> appendJobRecord(const JobRecord& record,
                                           const std::filesystem::path& log) {
  std::error_code error;
  std::filesystem::create_directories(log.parent_path(), error);
  if (error) return "cannot make the folder of the job log '" + log.string() + "': " + error.message();
  // The newline is joined to the record first so that both go out in one write call.
  const std::string line = jobLine(record) + "\n";
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot open the job log '" + log.string() + "': " + std::strerror(errno);
  ssize_t written;
  do {
    written = ::write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  // errno is saved before close, which may overwrite it, so a write failure reports the write's
  // own error.
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (written < 0) return "cannot write the job log '" + log.string() + "': " + std::strerror(writeErrno);
  // A short write is reported, not retried with a second write.
  if (static_cast<std::size_t>(written) != line.size())
    return "the job log '" + log.string() + "' took only part of the record (disk full?)";
  if (!closed) return "cannot write the job log '" + log.string() + "': " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace kelm::printing
