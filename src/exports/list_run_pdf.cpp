/*
 * Writes a serial run as numbered PDF parts. RunFiles splits the run's items into parts. Each
 * part's batch sheet is drawn by VectorExports::batchPdfOf and written atomically, and its path is
 * added to the list of completed files. A stop request before a file, or any exception while
 * making or writing one, throws ListRunError carrying the completed paths.
 */
#include "exports/list_run_pdf.h"

#include <new>
#include <variant>

#include "exports/vector_exports.h"
#include "labels/serial_run.h"
#include "state/atomic_file.h"

namespace kelm {
namespace {

// Summarises the completed files for the error message, e.g. 3 done of 5 parts gives "3 of 5 files
// were completed, " followed by the first and last file names.
std::string completedText(const std::vector<std::filesystem::path>& done, std::size_t parts) {
  if (done.empty()) return "no file was completed";
  const std::string of = std::to_string(done.size()) + " of " + std::to_string(parts);
  if (done.size() == 1) return of + " files was completed, " + done.front().filename().string();
  return of + " files were completed, " + done.front().filename().string() + " to " +
         done.back().filename().string();
}

}  // namespace

ListRunError::ListRunError(const std::string& reason,
                           std::vector<std::filesystem::path> completed, std::size_t parts,
                           bool stopped)
    : std::runtime_error(reason + "; " + completedText(completed, parts)),
      completed_(std::move(completed)),
      stopped_(stopped) {}

ListRunWritten writeListRunPdf(const AppSettings& settings, const std::filesystem::path& output,
                               std::size_t perFile, const ExportProgress& progress,
                               const std::function<bool()>& stopRequested) {
  std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  // A run that cannot be made throws before any part exists, so no files are named and the part
  // count is 0.
  if (const std::string* refusal = std::get_if<std::string>(&made))
    throw ListRunError(*refusal, {}, 0);
  const SerialRun& run = std::get<SerialRun>(made);
  const RunFiles files = RunFiles::of(settings, run.layout(), output.string(), perFile);
  ListRunWritten written{.items = run.size()};
  for (std::size_t i = 0; i < files.count(); ++i) {
    // Asked only between files, so a file already started is either written whole or fails; the
    // error is marked as stopped rather than failed.
    if (stopRequested && stopRequested())
      throw ListRunError("stopped", written.files, files.count(), true);
    const RunFiles::Part part = files.part(i);
    try {
      ExportProgress partProgress;
      if (progress) {
        // Rebases the part's own count onto the whole run, e.g. a part starting at item 200 that
        // reports 5 done calls progress(205, run.size()).
        partProgress = [&progress, &part, &run](std::size_t done, std::size_t) {
          progress(part.first + done, run.size());
        };
      }
      ExportedFile file =
          VectorExports::batchPdfOf(settings, run.batch(part.first, part.last), partProgress);
      // Only the first part's logo report is kept.
      if (i == 0) written.logoProblem = std::move(file.logoProblem);
      writeFileAtomic(part.path, file.text());
      written.files.emplace_back(part.path);
    } catch (const std::exception& e) {
      // Memory exhaustion gets a fixed wording instead of the library's what() text.
      std::string why =
          dynamic_cast<const std::bad_alloc*>(&e) ? std::string("ran out of memory") : e.what();
      if (why.ends_with('.')) why.pop_back();  // the completed files follow in the same sentence
      throw ListRunError(why, written.files, files.count());
    }
  }
  return written;
}

}  // namespace kelm
