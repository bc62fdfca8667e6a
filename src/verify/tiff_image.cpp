/*
 * Reads a TIFF through libtiff's RGBA reader into an 8-bit grayscale page and takes its resolution
 * from the file's tags.
 */
#include <tiffio.h>

#include <memory>
#include <vector>

#include "verify/image_files.h"
#include "verify/verify_error.h"

namespace kelm {

GrayImage readTiffImage(const std::string& path) {
  // Null handlers keep libtiff from printing to the console, so every failure reaches the caller
  // only as a VerifyError.
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (!tiff) throw VerifyError(path + " is not a readable TIFF");
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  // The product is taken in long long, so a huge width times height cannot wrap around before the
  // size limit is checked.
  if (width == 0 || height == 0 || static_cast<long long>(width) * height > kMaxImageSamples) {
    throw VerifyError(path + " has no image of a size Kelm can verify");
  }
  std::vector<std::uint32_t> rgba(static_cast<std::size_t>(width) * height);
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, rgba.data(), ORIENTATION_TOPLEFT, 0)) {
    throw VerifyError(path + " is not a readable TIFF");
  }
  GrayImage out(static_cast<int>(width), static_cast<int>(height));
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const std::uint32_t p = rgba[i];
    const double a = TIFFGetA(p) / 255.0;
    const double luma = 0.299 * TIFFGetR(p) + 0.587 * TIFFGetG(p) + 0.114 * TIFFGetB(p);
    // Luma is blended over white by alpha, so a pixel with alpha 0 becomes 255 and transparency
    // reads as light background.
    out.pixels[i] = static_cast<std::uint8_t>(luma * a + 255.0 * (1 - a) + 0.5);
  }
  float resolution = 0;
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
  // Only inch and centimetre units set dpi, so 118 pixels/cm gives about 300 DPI; without a
  // resolution, dpi stays as GrayImage set it.
  if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &resolution) && resolution > 0) {
    if (unit == RESUNIT_INCH) out.dpi = resolution;
    if (unit == RESUNIT_CENTIMETER) out.dpi = resolution * 2.54;
  }
  return out;
}

}  // namespace kelm
