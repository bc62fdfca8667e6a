// The record of every print job: one JSON line a job, appended to jobs.jsonl in the user's data
// folder, saying what went to which printer and how it ended, so a line's operator can tell which
// labels a failed job put out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kelm::printing {

struct JobItems {
  std::size_t count = 0;
  std::optional<std::string> firstSerial;  // a serialized run's items
  std::optional<std::string> lastSerial;
};

struct JobRecord {
  std::string time;  // UTC, ISO 8601 to the second
  std::string printer;
  std::string deviceUri;
  std::optional<int> jobId;  // a CUPS job's id
  std::optional<std::string> design;  // the project file printed, none for defaults and --set
  std::optional<std::string> designSha256;
  std::optional<std::string> title;  // the job's title in a CUPS queue
  std::int64_t copies = 1;  // of the whole job; `items` counts every copy's
  JobItems items;  // what the job was to print
  std::uint64_t bytes = 0;  // handed to the printer
  std::string outcome;  // "sent", "failed" or "refused"
  std::optional<std::string> message;  // why a job failed or was refused
  // For a failed job: the items whose bytes the printer took whole (count 0: none).
  std::optional<JobItems> accepted;
};

// $XDG_DATA_HOME/kelm/jobs.jsonl, or ~/.local/share/kelm/jobs.jsonl.
std::filesystem::path jobLogPath();

// The record as one line of JSON, without its newline.
std::string jobLine(const JobRecord& record);

// The current time as JobRecord::time states it.
std::string utcNow();

// Appends the record to the log as one write of a whole line (O_APPEND), so that two prints
// ending together never interleave; creates the folder. Returns why it could not, or none.
std::optional<std::string> appendJobRecord(const JobRecord& record,
                                           const std::filesystem::path& log = jobLogPath());

}  // namespace kelm::printing
