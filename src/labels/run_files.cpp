/*
 * Maps a run of items onto output files and pages. RunFiles::of records the run's item count, the
 * grid's cells per page and, for a serial-list run only, the most items a file holds. part, place,
 * partOf and pageOf then derive each item's file and page from those numbers alone.
 */
#include "labels/run_files.h"

#include <algorithm>
#include <filesystem>

namespace kelm {

std::string partPath(const std::string& output, std::size_t part) {
  const std::filesystem::path path(output);
  std::string number = std::to_string(part);
  // Part 3 becomes 0003; a number of five or more digits is kept whole.
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return (path.parent_path() / (path.stem().string() + "-" + number + path.extension().string()))
      .string();
}

std::string suggestedExportName(AppMode mode) {
  if (isSerial(mode)) return "batch.pdf";
  return mode == AppMode::combo ? "label.png" : "code.pdf";
}

RunFiles RunFiles::of(const AppSettings& settings, const std::optional<Batch>& layout,
                      std::string output, std::size_t perFile) {
  RunFiles files{.output = std::move(output)};
  if (!isSerial(settings.mode)) {
    files.items = 1;  // the single code, on the one page of its file
    files.perPage = 1;
    return files;
  }
  // Without a layout a serial run keeps zero items and a zero perPage, so pageOf reports page 0,
  // unknown.
  if (!layout) return files;
  files.items = std::max(layout->runItems, layout->items.size());
  if (layout->hasGrid()) files.perPage = std::max<std::int64_t>(layout->runGrid().perPage, 1);
  // Only a list run outgrows one sheet; a run of running numbers is one file.
  if (isListRun(settings)) files.perFile = std::max<std::size_t>(perFile, 1);
  return files;
}

std::size_t RunFiles::count() const {
  if (!split()) return 1;
  // Ceiling division: 12,001 items at 5,000 a file make 3 parts, and an empty run still counts one
  // part.
  return std::max<std::size_t>((items + perFile - 1) / perFile, 1);
}

RunFiles::Part RunFiles::part(std::size_t index) const {
  if (!split()) return {0, items, output};
  const std::size_t first = std::min(items, index * perFile);
  return {first, std::min(items, first + perFile), partPath(output, index + 1)};
}

std::int64_t RunFiles::pageOf(std::size_t index) const {
  // Pages count from the part's first item: index 5,003 with 5,000 items a file and 12 cells a
  // page is page 1 of part 1, file -0002.
  const std::size_t first = split() ? partOf(index) * perFile : 0;
  return perPage > 0 ? static_cast<std::int64_t>(index - first) / perPage + 1 : 0;
}

RunFiles::Place RunFiles::place(std::size_t index) const {
  return {split() ? partPath(output, partOf(index) + 1) : output, pageOf(index)};
}

}  // namespace kelm
