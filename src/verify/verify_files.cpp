/*
 * Turns a list of files into verified codes. Each file's kind is sniffed from its first bytes. Its
 * pages are then decoded into grayscale images: PNG, TIFF and JPEG directly, PDF rendered page by
 * page, ZPL drawn from its labels. On each page every code is found, then measured and, on
 * request, graded. verifyFiles appends codes in reading order and crops pictures for the first
 * kPicturedCodes codes of the whole run. It then hands each finished page to the optional
 * callback.
 */
#include "verify/verify_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "verify/image_files.h"
#include "verify/in_parallel.h"
#include "verify/pdf_pages.h"
#include "verify/verify_error.h"
#include "verify/zpl_graphics.h"

namespace kelm {
namespace {

enum class FileKind { png, tiff, jpeg, pdf, zpl, unknown };

// Reads at most 512 bytes, so a short file gives a shorter prefix. PDF's marker must start within
// the first 16 bytes, ZPL's may be anywhere in the head, and any other content is unknown.
FileKind kindOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw VerifyError("cannot open " + path);
  std::array<char, 512> head{};
  in.read(head.data(), head.size());
  const std::string start(head.data(), static_cast<std::size_t>(in.gcount()));
  if (start.starts_with("\x89PNG")) return FileKind::png;
  if (start.starts_with("II*") || start.starts_with("MM\0*")) return FileKind::tiff;
  if (start.starts_with("\xFF\xD8")) return FileKind::jpeg;
  if (start.find("%PDF-") != std::string::npos && start.find("%PDF-") < 16) return FileKind::pdf;
  if (start.find("^XA") != std::string::npos || start.find("~DG") != std::string::npos) return FileKind::zpl;
  return FileKind::unknown;
}

}  // namespace

// Renders so the smallest module spans kPixelsPerModule pixels: 0.25 mm gives ceil(8 / 0.25 ×
// 25.4) = 813 DPI. A module of zero or less falls back to 0.25 mm, and the result is clamped to
// 150–1200.
double pdfRenderDpi(double smallestModuleMm) {
  const double module = smallestModuleMm > 0 ? smallestModuleMm : 0.25;
  return std::clamp(std::ceil(kPixelsPerModule / module * 25.4), 150.0, 1200.0);
}

GrayImage pictureOf(const GrayImage& page, const FoundCode& code);

std::vector<VerifiedCode> verifyPage(const GrayImage& page, const PageSource& source, bool grade) {
  std::vector<VerifiedCode> out;
  // One dark/light threshold for the whole page is shared by finding, measuring and grading every
  // code on it.
  const int threshold = darkLightThreshold(page);
  for (FoundCode& code : findCodes(page, threshold)) {
    out.push_back(VerifiedCode{.code = std::move(code), .source = source, .dpi = page.dpi});
  }
  // Each call writes only out[index], so the codes can be measured and graded concurrently while
  // the page and threshold are only read.
  inParallel(out.size(), [&](std::size_t index) {
    VerifiedCode& verified = out[index];
    if (verified.code.readable) {
      verified.measurement = measure(page, verified.code, threshold);
      if (grade && verified.measurement) {
        // 2D symbols are graded on their sampled module grid against the ideal symbol with that
        // many columns, and linear ones from their measurement; a grid that cannot be found leaves
        // the code ungraded.
        if (is2D(*verified.code.symbology)) {
          if (const auto grid = matrixGrid(page, verified.code, threshold)) {
            verified.grade = gradeMatrix(page, verified.code, *grid, idealSymbol(verified.code, grid->columns));
          }
        } else {
          verified.grade = gradeLinear(page, verified.code, *verified.measurement, threshold);
        }
      }
    }
  });
  return out;
}

// The code with a margin of a quarter of its size, at most 480 samples a side.
GrayImage pictureOf(const GrayImage& page, const FoundCode& code) {
  // Starts from an inverted box so that the first corner sets every bound.
  double left = page.width, right = 0, top = page.height, bottom = 0;
  for (const PagePoint& p : code.corners) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // For example, a code 200 pixels across gets 200 / 4 + 4 = 54 pixels of margin on each side,
  // clipped at the page edges.
  const double margin = std::max(right - left, bottom - top) / 4 + 4;
  left = std::max(0.0, left - margin);
  top = std::max(0.0, top - margin);
  right = std::min<double>(page.width, right + margin);
  bottom = std::min<double>(page.height, bottom + margin);
  // Nearest-neighbour sampling by this step keeps the longer side near 480 samples; a 960-pixel
  // crop gives step 2 and half the page's dpi, so sizes still convert.
  const double step = std::max(1.0, std::max(right - left, bottom - top) / 480.0);
  GrayImage picture(std::max(1, static_cast<int>((right - left) / step)),
                    std::max(1, static_cast<int>((bottom - top) / step)));
  picture.dpi = page.dpi / step;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.at(x, y) = page.at(std::min(page.width - 1, static_cast<int>(left + x * step)),
                                 std::min(page.height - 1, static_cast<int>(top + y * step)));
    }
  }
  return picture;
}

VerifiedFiles verifyFiles(const std::vector<std::string>& files, const VerifyOptions& options,
                          const std::function<void(const PageSource&, const GrayImage&)>& onPage) {
  VerifiedFiles result;
  const auto take = [&](GrayImage&& image, const PageSource& source) {
    ++result.pages;
    std::vector<VerifiedCode> codes = verifyPage(image, source, options.grade);
    for (VerifiedCode& code : codes) {
      // The code's position in this page's list plus the codes already kept gives its index in the
      // whole run, so only the first kPicturedCodes codes get a picture.
      if (result.codes.size() + static_cast<std::size_t>(&code - codes.data()) < kPicturedCodes) {
        code.picture = pictureOf(image, code.code);
      }
    }
    std::move(codes.begin(), codes.end(), std::back_inserter(result.codes));
    // The callback gets the page after its codes are appended and while its image is still alive.
    if (onPage) onPage(source, image);
  };
  for (const std::string& file : files) {
    switch (kindOf(file)) {
      case FileKind::png:
      case FileKind::tiff:
      case FileKind::jpeg: {
        const FileKind kind = kindOf(file);
        GrayImage image = kind == FileKind::png    ? readPngImage(file)
                          : kind == FileKind::tiff ? readTiffImage(file)
                                                   : readJpegImage(file);
        // A given --dpi overrides whatever resolution the image file records.
        if (options.dpi) image.dpi = *options.dpi;
        take(std::move(image), {file, 1});
        break;
      }
      case FileKind::pdf:
        // A given dpi renders the PDF at that resolution; otherwise it is rendered at the rate the
        // smallest module needs.
        forEachPdfPage(file, options.dpi.value_or(pdfRenderDpi(options.smallestModuleMm)),
                       [&](int page, GrayImage&& image) { take(std::move(image), {file, page}); });
        break;
      case FileKind::zpl: {
        // ZPL gives dots but no resolution, so dpi must be given; a file with no drawable label is
        // an error rather than zero pages.
        if (!options.dpi) {
          throw VerifyError(file + ": ZPL does not record its printer's resolution; give --dpi (or a project)");
        }
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int labels = 0;
        forEachZplLabel(text, *options.dpi, [&](int label, GrayImage&& image) {
          ++labels;
          take(std::move(image), {file, label});
        });
        if (labels == 0) throw VerifyError(file + " holds no ZPL label with a graphic field");
        break;
      }
      case FileKind::unknown:
        throw VerifyError(file + " is not a PNG, TIFF, JPEG, PDF or ZPL file");
    }
  }
  return result;
}

}  // namespace kelm
