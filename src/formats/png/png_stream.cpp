#include "formats/png/png_stream.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>

#include "render/render_error.h"

namespace kelm {

namespace {

int filterOf(PngFilter filter) {
  switch (filter) {
    case PngFilter::none:
      return PNG_FILTER_NONE;
    case PngFilter::up:
      return PNG_FILTER_UP;
    case PngFilter::paeth:
      break;
  }
  return PNG_FILTER_PAETH;
}

int colourTypeOf(PngColourType type) {
  switch (type) {
    case PngColourType::grey:
      return PNG_COLOR_TYPE_GRAY;
    case PngColourType::rgb:
      return PNG_COLOR_TYPE_RGB;
    case PngColourType::rgba:
      break;
  }
  return PNG_COLOR_TYPE_RGB_ALPHA;
}

// libpng reports errors by longjmp. Jumping over C++ frames that own objects is undefined, so
// the function that calls setjmp and every callback libpng makes hold only plain data, and the
// C++ side turns a failure into an exception once libpng is done.
struct PngJob {
  png_uint_32 width;
  png_uint_32 height;
  PngCoding coding;
  const unsigned char* (*rowAt)(void* rows, png_uint_32 y);  // null when out of memory
  void* rows;
  bool recordsResolution;
  png_uint_32 pixelsPerMetre;
  std::vector<unsigned char>* out;
  char error[256];
};

// Libpng's compression buffer; each full buffer becomes one IDAT chunk. Large enough that a
// typical export has a single IDAT, small enough to cost nothing.
constexpr std::size_t kCompressionBufferBytes = 1 << 20;

void recordError(PngJob& job, const char* message) {
  std::strncpy(job.error, message, sizeof job.error - 1);
  job.error[sizeof job.error - 1] = '\0';
}

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  recordError(*static_cast<PngJob*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {
  // Write-side warnings concern settings never made here (text, palettes); nothing to report.
}

void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    job->out->insert(job->out->end(), data, data + length);
  } catch (...) {
    failed = true;
  }
  // Raised outside the handler: the exception is finished before libpng jumps away.
  if (failed) png_error(png, "out of memory while writing PNG data");
}

void onPngFlush(png_structp) {}

// Returns true on success; on failure job.error holds the reason.
bool writePng(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, onPngError, onPngWarning);
  if (png == nullptr) {
    recordError(job, "could not start the PNG encoder");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    recordError(job, "could not start the PNG encoder");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &job, onPngWrite, onPngFlush);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filterOf(job.coding.filter));
  png_set_compression_strategy(png, job.coding.runLength ? Z_RLE : Z_DEFAULT_STRATEGY);
  png_set_compression_buffer_size(png, kCompressionBufferBytes);
  png_set_IHDR(png, info, job.width, job.height, job.coding.bitDepth,
               colourTypeOf(job.coding.colourType),
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (job.recordsResolution) {
    png_set_pHYs(png, info, job.pixelsPerMetre, job.pixelsPerMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  if (job.coding.setBitIsBlack) png_set_invert_mono(png);
  for (png_uint_32 y = 0; y < job.height; ++y) {
    const unsigned char* row = job.rowAt(job.rows, y);
    if (row == nullptr) png_error(png, "out of memory while converting the image's rows");
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::uint32_t pngPixelsPerMetre(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) {
    throw RenderError("The resolution to record in the PNG must be greater than 0 DPI.");
  }
  // From the resolution as given: 203.2 DPI (8 dots/mm) is 8000 pixels per metre.
  const double perMetre = std::round(dpi / 0.0254);  // std::round: halves away
  if (perMetre < 1 || perMetre > PNG_UINT_31_MAX) {
    throw RenderError("A resolution of " + std::to_string(dpi) +
                      " DPI cannot be recorded in a PNG file.");
  }
  return static_cast<std::uint32_t>(perMetre);
}

std::vector<unsigned char> writePngRows(std::uint32_t width, std::uint32_t height,
                                        const PngCoding& coding, PngRowSource rows, void* context,
                                        std::optional<double> dpi) {
  const std::uint32_t perMetre = dpi ? pngPixelsPerMetre(*dpi) : 0;
  std::vector<unsigned char> bytes;
  PngJob job{.width = width,
             .height = height,
             .coding = coding,
             .rowAt = rows,
             .rows = context,
             .recordsResolution = dpi.has_value(),
             .pixelsPerMetre = perMetre,
             .out = &bytes,
             .error = {}};
  if (!writePng(job)) throw RenderError(std::string("PNG encoding failed: ") + job.error);
  return bytes;
}

}  // namespace kelm
