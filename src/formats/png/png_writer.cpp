#include "formats/png/png_writer.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <limits>
#include <string>

#include "render/raster/raster_canvas.h"
#include "render/render_error.h"

namespace kelm {

namespace {

// Where the encoder takes its rows from, top to bottom: opaque 32-bit ARGB words (Qt's QRgb), or
// 8-bit RGBA bytes for translucent images.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Row y, valid until the next call; null when it cannot be had (out of memory, a failed paint).
  virtual const unsigned char* row(int y) noexcept = 0;
};

// The image's rows in one of two packed layouts, converted a strip of rows at a time where the
// image is in another format, so a large raster is never held twice.
class ConvertedRows final : public RowSource {
 public:
  ConvertedRows(const QImage& image, QImage::Format layout, bool direct)
      : image_(image), layout_(layout), direct_(direct) {}

  const unsigned char* row(int y) noexcept override {
    if (direct_) return image_.constScanLine(y);
    if (strip_.isNull() || y < stripTop_ || y >= stripTop_ + strip_.height()) {
      try {
        convertStripFrom(y);
      } catch (...) {
        strip_ = QImage();
      }
      if (strip_.isNull()) return nullptr;
    }
    return strip_.constScanLine(y - stripTop_);
  }

 private:
  static constexpr int kStripRows = 32;

  void convertStripFrom(int y) {
    const int rows = std::min(kStripRows, image_.height() - y);
    // A read-only view of the strip's rows in the image's own memory.
    QImage view(image_.constScanLine(y), image_.width(), rows, image_.bytesPerLine(),
                image_.format());
    if (!image_.colorTable().isEmpty()) view.setColorTable(image_.colorTable());
    strip_ = view.convertToFormat(layout_);
    stripTop_ = y;
  }

  const QImage& image_;
  const QImage::Format layout_;
  const bool direct_;
  QImage strip_;
  int stripTop_ = 0;
};

// Rows as QRgb words. Premultiplied pixels are taken as they are: only opaque images are written
// from these rows, and on opaque pixels premultiplied and straight ARGB are the same bytes; for
// telling grey from colour they serve as well, since r = g = b holds before premultiplying
// exactly when it holds after.
ConvertedRows argbRowsOf(const QImage& image) {
  const QImage::Format format = image.format();
  return ConvertedRows(image, QImage::Format_ARGB32,
                       format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 ||
                           format == QImage::Format_ARGB32_Premultiplied);
}

ConvertedRows rgbaRowsOf(const QImage& image) {
  const QImage::Format format = image.format();
  return ConvertedRows(image, QImage::Format_RGBA8888,
                       format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888);
}

// `bilevel` is grey at one bit a dot (0 black, 1 white): a bi-level scene's every dot.
enum class PngColour { bilevel, grey, rgb, rgba };

// The leanest colour type that keeps every pixel: grey when no pixel has colour or transparency,
// RGB when colour but no transparency, RGBA otherwise. Null when memory runs out.
std::optional<PngColour> colourNeededFor(const QImage& image) {
  ConvertedRows rows = argbRowsOf(image);
  const int width = image.width();
  bool colour = false;
  bool translucent = false;
  for (int y = 0; y < image.height() && !translucent; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rows.row(y));
    if (row == nullptr) return std::nullopt;
    // Accumulated without branches so the loop vectorises: the low 16 bits of p ^ (p >> 8) are
    // (r ^ g, g ^ b), zero exactly for grey; the top byte of the AND is 0xFF only if all are
    // opaque.
    QRgb differences = 0;
    QRgb opaque = 0xFFFFFFFF;
    for (int x = 0; x < width; ++x) {
      differences |= (row[x] ^ (row[x] >> 8)) & 0xFFFF;
      opaque &= row[x];
    }
    colour = colour || differences != 0;
    translucent = (opaque >> 24) != 0xFF;
  }
  if (translucent) return PngColour::rgba;
  return colour ? PngColour::rgb : PngColour::grey;
}

// A scene's rows, painted a band at a time into one reused band image as the encoder reaches
// them. A failed paint is kept to be raised once libpng is done.
class SceneRows final : public RowSource {
 public:
  SceneRows(const RasterScene& scene, int bandRows)
      : scene_(scene),
        bandRows_(bandRows),
        buffer_(RasterCanvas::blank(scene.width(), std::min(bandRows, scene.height()))) {}

  const unsigned char* row(int y) noexcept override {
    if (y < top_ || y >= top_ + band_.height()) {
      try {
        paintBandAt(y - y % bandRows_);
      } catch (...) {
        failure_ = std::current_exception();
        return nullptr;
      }
    }
    return band_.constScanLine(y - top_);
  }

  void rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // The last band is cut at the canvas's foot, as the whole image's is.
  void paintBandAt(int top) {
    const int rows = std::min(bandRows_, scene_.height() - top);
    band_ = QImage(buffer_.bits(), buffer_.width(), rows, buffer_.bytesPerLine(), buffer_.format());
    band_.fill(Qt::white);
    scene_.paintBand(band_, top);
    top_ = top;
  }

  const RasterScene& scene_;
  const int bandRows_;
  QImage buffer_;
  QImage band_;
  int top_ = std::numeric_limits<int>::min() / 2;
  std::exception_ptr failure_;
};

// The rows libpng is handed, packed for the colour type: RGBA rows pass through, the others are
// packed from ARGB words.
class PngRows {
 public:
  PngRows(RowSource& source, int width, PngColour colour)
      : colour_(colour), width_(width), source_(source) {
    if (colour_ == PngColour::bilevel)
      packed_.resize((static_cast<std::size_t>(width_) + 7) / 8);
    else if (colour_ != PngColour::rgba)
      packed_.resize(static_cast<std::size_t>(width_) * (colour_ == PngColour::grey ? 1 : 3));
  }

  const unsigned char* row(int y) noexcept {
    const unsigned char* source = source_.row(y);
    if (source == nullptr || colour_ == PngColour::rgba) return source;
    const auto* pixels = reinterpret_cast<const QRgb*>(source);
    unsigned char* out = packed_.data();
    if (colour_ == PngColour::bilevel) {
      // Eight dots a byte, the leftmost in the high bit; a bi-level scene's dots are pure black or
      // white, so the blue channel's top bit tells which.
      const int width = width_;
      const int whole = width / 8;
      for (int byte = 0; byte < whole; ++byte) {
        const QRgb* eight = pixels + byte * 8;
        unsigned bits = 0;
        for (int i = 0; i < 8; ++i) bits |= ((eight[i] >> 7) & 1u) << (7 - i);
        out[byte] = static_cast<unsigned char>(bits);
      }
      if (whole * 8 < width) {
        unsigned bits = 0;
        for (int x = whole * 8; x < width; ++x) bits |= ((pixels[x] >> 7) & 1u) << (7 - (x & 7));
        out[whole] = static_cast<unsigned char>(bits);
      }
    } else if (colour_ == PngColour::grey) {
      for (int x = 0; x < width_; ++x)
        out[x] = static_cast<unsigned char>(qBlue(pixels[x]));
    } else {
      for (int x = 0; x < width_; ++x) {
        out[3 * x] = static_cast<unsigned char>(qRed(pixels[x]));
        out[3 * x + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
        out[3 * x + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
      }
    }
    return out;
  }

  static const unsigned char* rowOf(void* rows, std::uint32_t y) {
    return static_cast<PngRows*>(rows)->row(static_cast<int>(y));
  }

 private:
  const PngColour colour_;
  const int width_;
  RowSource& source_;
  std::vector<unsigned char> packed_;
};

// How each colour type is written. Grey is compressed as bi-level is; colour keeps Paeth at zlib's
// default, which suits photographic logos.
PngCoding codingFor(PngColour colour) {
  switch (colour) {
    case PngColour::bilevel:
      return kBilevelPng;
    case PngColour::grey:
      return {PngColourType::grey, 8, PngFilter::up, true};
    case PngColour::rgb:
      return {PngColourType::rgb, 8, PngFilter::paeth, false};
    case PngColour::rgba:
      break;
  }
  return {PngColourType::rgba, 8, PngFilter::paeth, false};
}

std::vector<unsigned char> encodeRows(RowSource& source, int width, int height, PngColour colour,
                                      std::optional<double> dpi) {
  PngRows rows(source, width, colour);
  return writePngRows(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                      codingFor(colour), PngRows::rowOf, &rows, dpi);
}

}  // namespace

std::vector<unsigned char> encodePng(const QImage& image, std::optional<double> dpi) {
  if (image.isNull()) throw RenderError("There is no image to encode as PNG.");
  if (dpi) pngPixelsPerMetre(*dpi);  // a bad resolution is refused before the pixels are read

  const std::optional<PngColour> colour = colourNeededFor(image);
  if (!colour) throw RenderError("Not enough memory to read the image's pixels for PNG.");
  ConvertedRows source = *colour == PngColour::rgba ? rgbaRowsOf(image) : argbRowsOf(image);
  return encodeRows(source, image.width(), image.height(), *colour, dpi);
}

std::vector<unsigned char> encodePng(const RasterScene& scene, std::optional<double> dpi,
                                     int bandRows) {
  if (dpi) pngPixelsPerMetre(*dpi);
  SceneRows source(scene, bandRows > 0 ? bandRows : scene.bandRows());
  try {
    const PngColour colour = scene.hasColour()   ? PngColour::rgb
                             : scene.isBilevel() ? PngColour::bilevel
                                                 : PngColour::grey;
    return encodeRows(source, scene.width(), scene.height(), colour, dpi);
  } catch (const RenderError&) {
    // A paint that failed stopped the encoder; its own error says why.
    source.rethrowFailure();
    throw;
  }
}

}  // namespace kelm
