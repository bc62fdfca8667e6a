#include "exports/list_run_pdf.h"

#include <algorithm>

#include "exports/vector_exports.h"
#include "state/atomic_file.h"

namespace kelm {
namespace {

std::string completedText(const std::vector<std::filesystem::path>& done, std::size_t parts) {
  if (done.empty()) return "no file was completed";
  const std::string of = std::to_string(done.size()) + " of " + std::to_string(parts);
  if (done.size() == 1) return of + " files was completed, " + done.front().filename().string();
  return of + " files were completed, " + done.front().filename().string() + " to " +
         done.back().filename().string();
}

}  // namespace

std::filesystem::path listRunPartPath(const std::filesystem::path& output, std::size_t part) {
  std::string number = std::to_string(part);
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return output.parent_path() /
         (output.stem().string() + "-" + number + output.extension().string());
}

ListRunError::ListRunError(const std::string& reason,
                           std::vector<std::filesystem::path> completed, std::size_t parts,
                           bool stopped)
    : std::runtime_error(reason + "; " + completedText(completed, parts)),
      completed_(std::move(completed)),
      stopped_(stopped) {}

ListRunWritten writeListRunPdf(const AppSettings& settings, const Batch& batch,
                               const std::filesystem::path& output, std::size_t perFile,
                               const ExportProgress& progress,
                               const std::function<bool()>& stopRequested) {
  const std::size_t total = batch.items.size();
  const std::size_t per = std::max<std::size_t>(perFile, 1);
  const std::size_t parts = (total + per - 1) / per;
  ListRunWritten written{.items = total};
  Batch part = batch;
  for (std::size_t i = 0; i < parts; ++i) {
    if (stopRequested && stopRequested()) throw ListRunError("stopped", written.files, parts, true);
    const std::size_t first = i * per;
    const std::size_t last = std::min(total, first + per);
    part.items.assign(batch.items.begin() + static_cast<std::ptrdiff_t>(first),
                      batch.items.begin() + static_cast<std::ptrdiff_t>(last));
    try {
      ExportProgress partProgress;
      if (progress) {
        partProgress = [&progress, first, total](std::size_t done, std::size_t) {
          progress(first + done, total);
        };
      }
      ExportedFile file = VectorExports::batchPdfOf(settings, part, partProgress);
      if (i == 0) written.logoProblem = std::move(file.logoProblem);
      const std::filesystem::path path = listRunPartPath(output, i + 1);
      writeFileAtomic(path, file.text());
      written.files.push_back(path);
    } catch (const ListRunError&) {
      throw;
    } catch (const std::exception& e) {
      std::string why = e.what();
      if (why.ends_with('.')) why.pop_back();  // the completed files follow in the same sentence
      throw ListRunError(why, written.files, parts);
    }
  }
  return written;
}

}  // namespace kelm
