/*
 * Turns logo files and Qt images into libharu image objects and draws a logo on a page. PNGs and
 * gray images are decoded by Qt and passed as raw 8-bit samples, with a PNG's alpha as a separate
 * soft mask. JPEGs are handed to libharu undecoded, and one libharu refuses has its error cleared
 * so the logo is left out.
 */
#include "render/pdf_images.h"

#include <algorithm>
#include <vector>

#include "render/image_bytes.h"

namespace kelm {

namespace {

// Rows packed without the padding QImage keeps at the end of each scanline.
std::vector<HPDF_BYTE> packedRows(const QImage& image, int bytesPerPixel) {
  // Width times bytes per pixel: 100 RGB pixels give 300 bytes, while a QImage scanline is padded
  // to a multiple of four bytes.
  const auto rowBytes = static_cast<std::size_t>(image.width()) * bytesPerPixel;
  std::vector<HPDF_BYTE> bytes(rowBytes * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    std::copy_n(image.constScanLine(y), rowBytes, bytes.data() + rowBytes * y);
  }
  return bytes;
}

HPDF_Image rawImage(PdfDocument& document, const std::vector<HPDF_BYTE>& bytes, const QImage& image,
                    HPDF_ColorSpace space) {
  HPDF_Image loaded = HPDF_LoadRawImageFromMem(document.handle(), bytes.data(),
                                               static_cast<HPDF_UINT>(image.width()),
                                               static_cast<HPDF_UINT>(image.height()), space, 8);
  // If libharu rejected the samples, check() throws PdfError instead of returning a null image.
  document.check();
  return loaded;
}

std::optional<HPDF_Image> pngLogo(PdfDocument& document, std::string_view bytes) {
  QImage decoded;
  if (!decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()), "PNG")) {
    return std::nullopt;
  }
  // Converted to three 8-bit channels so the packed rows match the DeviceRGB samples libharu is
  // given.
  const QImage rgb = decoded.convertToFormat(QImage::Format_RGB888);
  HPDF_Image image = rawImage(document, packedRows(rgb, 3), rgb, HPDF_CS_DEVICE_RGB);
  if (decoded.hasAlphaChannel()) {
    // The alpha plane becomes a gray image used as the colour image's soft mask.
    const QImage alpha = decoded.convertToFormat(QImage::Format_Alpha8);
    HPDF_Image mask = rawImage(document, packedRows(alpha, 1), alpha, HPDF_CS_DEVICE_GRAY);
    HPDF_Image_AddSMask(image, mask);
    document.check();
  }
  return image;
}

}  // namespace

std::optional<HPDF_Image> PdfImages::logo(PdfDocument& document, std::string_view bytes) {
  const std::optional<ImageFormat> format = sniffImageFormat(bytes);
  if (!format) return std::nullopt;
  if (*format == ImageFormat::png) return pngLogo(document, bytes);
  // libharu reports a JPEG it cannot read through the error handler; such a logo is left out.
  HPDF_Image image =
      HPDF_LoadJpegImageFromMem(document.handle(), reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                static_cast<HPDF_UINT>(bytes.size()));
  if (image == nullptr) {
    // Both libharu's own error and the document's stored copy are reset, so the next check() does
    // not fail on a left-out logo.
    HPDF_ResetError(document.handle());
    document.clearError();
    return std::nullopt;
  }
  return image;
}

HPDF_Image PdfImages::gray(PdfDocument& document, const QImage& image) {
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  return rawImage(document, packedRows(gray, 1), gray, HPDF_CS_DEVICE_GRAY);
}

void PdfImages::drawLogo(HPDF_Page page, HPDF_Image image, double centreX, double centreY,
                         double sidePt) {
  HPDF_Page_GSave(page);
  // A white square is painted first and clears whatever lies under the logo; GSave and GRestore
  // keep this fill colour from affecting later drawing.
  HPDF_Page_SetGrayFill(page, 1);
  HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(centreX - sidePt / 2),
                      static_cast<HPDF_REAL>(centreY - sidePt / 2), static_cast<HPDF_REAL>(sidePt),
                      static_cast<HPDF_REAL>(sidePt));
  HPDF_Page_Fill(page);
  const double width = HPDF_Image_GetWidth(image);
  const double height = HPDF_Image_GetHeight(image);
  if (width > 0 && height > 0) {
    // Fits the image inside the square and keeps its proportions: 200×100 pixels in 20 points
    // gives scale 0.1, a 20×10 image centred with 5 points of white above and below.
    const double scale = std::min(sidePt / width, sidePt / height);
    HPDF_Page_DrawImage(page, image, static_cast<HPDF_REAL>(centreX - width * scale / 2),
                        static_cast<HPDF_REAL>(centreY - height * scale / 2),
                        static_cast<HPDF_REAL>(width * scale),
                        static_cast<HPDF_REAL>(height * scale));
  }
  HPDF_Page_GRestore(page);
}

}  // namespace kelm
