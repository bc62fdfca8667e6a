// The pipeline: every page of every file read (images at their resolution, PDFs rendered page by
// page, ZPL labels drawn from their graphic fields), every code on it found, measured and graded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "verify/verified_code.h"

namespace kelm {

struct VerifyOptions {
  // The resolution to take images at (and ZPL labels' dots); by default an image's own record.
  std::optional<double> dpi;
  // The smallest module the files should hold, in mm: PDFs are rendered so it spans
  // kPixelsPerModule pixels. 0.25 mm when nothing is known.
  double smallestModuleMm = 0.25;
  bool grade = true;
};

inline constexpr double kPixelsPerModule = 8.0;
// The report pictures this many codes, a page each; a longer run gets its summary and table.
inline constexpr std::size_t kPicturedCodes = 50;

// The resolution a PDF is rendered at for `smallestModuleMm`: 150 to 1200 DPI.
double pdfRenderDpi(double smallestModuleMm);

struct VerifiedFiles {
  std::vector<VerifiedCode> codes;
  int pages = 0;
};

// VerifyError naming the file for one that cannot be read or is of no kind Kelm verifies.
// `page` (optional) is told of every page as it is done, with its image, for previews.
VerifiedFiles verifyFiles(const std::vector<std::string>& files, const VerifyOptions& options,
                          const std::function<void(const PageSource&, const GrayImage&)>& page = {});

// The codes of one page already in memory (the window's print raster).
std::vector<VerifiedCode> verifyPage(const GrayImage& page, const PageSource& source, bool grade);

}  // namespace kelm
