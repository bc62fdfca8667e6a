/*
 * Caches the serial list file and the result of checking it against the design. While the file's
 * key and the checked settings are unchanged, status() answers from memory. On a miss without a
 * finished_ notifier, the file is read and checked on the calling thread; with one, a reader
 * thread does the work and status reports pending. Shared fields are guarded by mutex_. Each
 * reader has its own superseded flag, which a newer startRead or the destructor sets so that a
 * stale reader does not store its check.
 */
#include "state/list_scans.h"

#include <sys/stat.h>

#include <utility>

#include "models/message_text.h"

namespace kelm {
namespace {

// A list whose rows hold more shapes of values than this is checked on the reading thread: the
// check encodes one payload a shape.
constexpr std::size_t kShapesCheckedAtOnce = 64;

}  // namespace

ListScans::~ListScans() {
  {
    // finished_ is cleared under the lock so no reader calls back into the dying owner, and the
    // latest read is marked superseded so it skips its check. Then every reader thread is joined,
    // including finished ones not yet removed.
    const std::lock_guard lock(mutex_);
    finished_ = nullptr;
    if (superseded_) superseded_->store(true);
  }
  for (Reader& reader : readers_) reader.thread.join();
}

void ListScans::setFinished(std::function<void()> finished) {
  const std::lock_guard lock(mutex_);
  finished_ = std::move(finished);
}

ListScans::FileKey ListScans::keyOf(const std::string& path) {
  FileKey key{.path = path};
  struct stat info {};
  // A missing or unreadable file keeps size −1 and zero time and inode, so it still has a key that
  // compares equal to itself.
  if (!path.empty() && ::stat(path.c_str(), &info) == 0) {
    key.size = info.st_size;
    // The time is kept in nanoseconds, so a rewrite of the same size within one second can still
    // give a new key.
    key.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                   info.st_mtim.tv_nsec;
    key.inode = info.st_ino;
  }
  return key;
}

AppSettings ListScans::checkedMembers(const AppSettings& s) {
  // Only these members enter the comparison, so an edit to any other member reuses the cached
  // check.
  return AppSettings{}.copyWith({.mode = s.mode,
                                 .oneDSymbology = s.oneDSymbology,
                                 .twoDSymbology = s.twoDSymbology,
                                 .data = s.data,
                                 .serialSource = s.serialSource,
                                 .serialListPath = s.serialListPath});
}

ListScans::FileEntry ListScans::read(const FileKey& key, const AppSettings& settings) {
  FileEntry entry{.key = key};
  std::variant<ListRows, std::string> rows = readListRows(settings);
  if (std::string* refusal = std::get_if<std::string>(&rows)) {
    entry.refusal = std::move(*refusal);
  } else {
    entry.rows = std::make_shared<const ListRows>(std::move(std::get<ListRows>(rows)));
  }
  return entry;
}

std::optional<std::string> ListScans::check(const FileEntry& file, const AppSettings& settings) {
  if (!file.rows) return file.refusal;
  const AppSettings design = checkedMembers(settings);
  // A check already made for the same file key and design is returned without calling listRefusal
  // again.
  if (check_ && check_->file == file.key && check_->design == design) return check_->refusal;
  std::optional<std::string> refusal = listRefusal(settings, *file.rows);
  check_ = CheckEntry{file.key, design, refusal};
  return refusal;
}

ListScans::Status ListScans::status(const AppSettings& settings) {
  const FileKey key = keyOf(settings.serialListPath);
  const AppSettings design = checkedMembers(settings);
  const auto outcome = [](const FileEntry& file, std::optional<std::string> refusal) -> Status {
    if (refusal) return {.refusal = std::move(*refusal)};
    return {.rows = file.rows};
  };
  std::unique_lock lock(mutex_);
  const bool fileKnown = file_ && file_->key == key;
  if (fileKnown) {
    // A list of at most kShapesCheckedAtOnce shapes, an unreadable file or an already known check
    // is answered here on the caller's thread. Only a large unchecked list goes to a reader, and
    // only when a notifier exists.
    const bool quick = !file_->rows || file_->rows->valueShapeRows.size() <= kShapesCheckedAtOnce;
    const bool known = check_ && check_->file == key && check_->design == design;
    if (quick || known || !finished_) {
      const FileEntry file = *file_;
      return outcome(file, check(file, settings));
    }
  } else if (!finished_) {
    // The lock is released during the read so file I/O does not hold it.
    lock.unlock();
    ++reads_;
    FileEntry entry = read(key, settings);
    lock.lock();
    file_ = std::move(entry);
    const FileEntry file = *file_;
    return outcome(file, check(file, settings));
  }
  // A reader already working for this same file and design is not started again.
  if (!(reading_ && reading_->first == key && reading_->second == design)) {
    startRead(key, settings, !fileKnown);
  }
  return {.refusal = (fileKnown ? "Checking the serial list " : "Reading the serial list ") +
                     quotedPath(settings.serialListPath) + "…",
          .pending = true};
}

void ListScans::startRead(const FileKey& key, const AppSettings& settings, bool readFile) {
  // Finished readers are joined and removed before a new one is added, so the list does not grow
  // with each edit.
  std::erase_if(readers_, [](Reader& reader) {
    if (!reader.done->load()) return false;
    reader.thread.join();
    return true;
  });
  // The previous reader is marked superseded before this one takes its place.
  if (superseded_) superseded_->store(true);
  auto superseded = std::make_shared<std::atomic<bool>>(false);
  auto done = std::make_shared<std::atomic<bool>>(false);
  superseded_ = superseded;
  reading_ = {key, checkedMembers(settings)};
  readers_.push_back(
      {std::thread([this, key, settings, readFile, superseded, done] {
         std::optional<FileEntry> entry;
         if (readFile) {
           ++reads_;
           entry = read(key, settings);
         }
         FileEntry file;
         {
           const std::lock_guard lock(mutex_);
           // A superseded read is kept only where nothing newer stands.
           if (entry && (!superseded->load() || !file_)) file_ = *entry;
           if (file_ && file_->key == key) file = *file_;
         }
         // The check of many shapes is made here, without holding the window's thread up.
         std::optional<std::string> refusal = file.refusal;
         // A superseded reader skips the costly check, and its refusal then stays the file's own
         // refusal.
         if (file.rows && !superseded->load()) refusal = listRefusal(settings, *file.rows);
         const std::lock_guard lock(mutex_);
         // Only the current reader stores a check and clears reading_. A superseded reader still
         // calls finished_.
         if (!superseded->load()) {
           if (file.key == key) check_ = CheckEntry{key, checkedMembers(settings), refusal};
           reading_.reset();
         }
         if (finished_) finished_();
         // done is set last, after finished_, so startRead joins only threads with nothing left to
         // do.
         done->store(true);
       }),
       done});
}

}  // namespace kelm
