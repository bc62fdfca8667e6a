// The files an export writes a serialized run into, and the file and page each item lands on:
// the export and the reconciliation log both take them from here, so the log names the pages
// that were printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "labels/batch.h"
#include "models/app_settings.h"

namespace kelm {

// "run.pdf", 3 → "run-0003.pdf": the name of one part of a split run, beside the output.
std::string partPath(const std::string& output, std::size_t part);

// The name the window's "PDF" command suggests: batch.pdf for a sheet, code.pdf for a single
// code, label.png for the combined label (its PDF command writes a PNG).
std::string suggestedExportName(AppMode mode);

struct RunFiles {
  static constexpr std::size_t kDefaultPerFile = 5000;

  std::string output;        // the name the export is given ("run.pdf")
  std::size_t items = 0;     // in the whole run
  std::size_t perFile = 0;   // items a part holds at most; 0 when the run is one file
  std::int64_t perPage = 0;  // cells a page; 0 when the sheet has no grid

  // The files of `layout`'s run exported to `output`: a serial-list run is split into parts of
  // `perFile` items, any other run is one file; a workspace without a sheet is one item.
  static RunFiles of(const AppSettings& settings, const std::optional<Batch>& layout,
                     std::string output, std::size_t perFile = kDefaultPerFile);

  bool split() const { return perFile > 0; }
  std::size_t count() const;

  struct Part {
    std::size_t first = 0;  // items [first, last) of the run
    std::size_t last = 0;
    std::string path;
  };
  // Part `index` (from 0).
  Part part(std::size_t index) const;

  struct Place {
    std::string file;
    std::int64_t page = 0;  // from 1 in its file; 0 when unknown
  };
  // Where item `index` (from 0) is printed.
  Place place(std::size_t index) const;
  // The part item `index` is printed in (from 0), and its page there: place() without naming the
  // file, for a log that names it only when the part changes.
  std::size_t partOf(std::size_t index) const { return split() ? index / perFile : 0; }
  std::int64_t pageOf(std::size_t index) const;
};

}  // namespace kelm
