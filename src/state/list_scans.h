// The serial list of the window's list run, read and checked once: kept while its file (path,
// size, modification time) and the settings its check reads are unchanged, so that an edit which
// does not touch the list neither reads nor checks it again. A list not yet read is read on a
// thread of its own; a newer request supersedes it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "labels/serial_run.h"
#include "models/app_settings.h"

namespace kelm {

class ListScans {
 public:
  struct Status {
    // Set when the list is read and the design can encode every row.
    std::shared_ptr<const ListRows> rows;
    // Why there is no run (rows unset), or, while `pending`, what is being done.
    std::string refusal;
    bool pending = false;
  };

  ListScans() = default;
  ListScans(const ListScans&) = delete;
  ListScans& operator=(const ListScans&) = delete;
  ~ListScans();

  // Called on the reading thread when a read ends; it must only post to the thread that asked.
  // Without one, a list is read at once on the calling thread.
  void setFinished(std::function<void()> finished);

  // The list of the list run `settings` describes; on a miss, a read is started (or, without a
  // notifier, done before returning).
  Status status(const AppSettings& settings);

  // How many times a list has been read from its file, for tests and benchmarks.
  std::uint64_t reads() const { return reads_.load(); }

 private:
  // The file as it is on disk: a change of its size or time is a new list.
  struct FileKey {
    std::string path;
    std::int64_t size = -1;
    std::int64_t modified = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileKey&) const = default;
  };
  struct FileEntry {
    FileKey key;
    std::shared_ptr<const ListRows> rows;  // unset when unreadable
    std::string refusal;
  };
  struct CheckEntry {
    FileKey file;
    AppSettings design;  // the members the check reads
    std::optional<std::string> refusal;
  };

  static FileKey keyOf(const std::string& path);
  static AppSettings checkedMembers(const AppSettings& settings);
  static FileEntry read(const FileKey& key, const AppSettings& settings);
  std::optional<std::string> check(const FileEntry& file, const AppSettings& settings);
  void startRead(const FileKey& key, const AppSettings& settings, bool readFile);

  std::mutex mutex_;
  std::function<void()> finished_;
  std::optional<FileEntry> file_;
  std::optional<CheckEntry> check_;
  // What the latest reader works for: the file and the members the check reads.
  std::optional<std::pair<FileKey, AppSettings>> reading_;
  std::shared_ptr<std::atomic<bool>> superseded_;
  struct Reader {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Reader> readers_;
  std::atomic<std::uint64_t> reads_{0};
};

}  // namespace kelm
