/*
 * Turns logo bytes into libharu images and draws them on a page. logo sniffs the format. A PNG is
 * decoded by decodeLogoPixels and split into an RGB image plus, when it is not opaque, an 8-bit
 * gray image attached as its soft mask. A JPEG goes straight to libharu, and a failed load is
 * cleared from the error state rather than thrown. drawLogo paints a white square and fits the
 * image inside it.
 */
#include "formats/pdf/pdf_images.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/image_bytes.h"
#include "render/logo_pixels.h"

namespace kelm {

namespace {

// The largest logo a PDF page decodes; the export actions check the file against the same bound
// first and say why a logo is left out.
constexpr std::int64_t kMaxLogoPixels = 64'000'000;

// Eight bits per component. check turns a reported failure into a PdfError, so a raw load that
// fails throws, unlike a JPEG that fails.
HPDF_Image rawImage(PdfDocument& document, const std::vector<HPDF_BYTE>& bytes, int width,
                    int height, HPDF_ColorSpace space) {
  HPDF_Image loaded = HPDF_LoadRawImageFromMem(document.handle(), bytes.data(),
                                               static_cast<HPDF_UINT>(width),
                                               static_cast<HPDF_UINT>(height), space, 8);
  document.check();
  return loaded;
}

std::optional<HPDF_Image> pngLogo(PdfDocument& document, std::string_view bytes) {
  const LogoDecoding decoded = decodeLogoPixels(bytes, kMaxLogoPixels);
  // Bytes that do not decode, or that exceed kMaxLogoPixels, leave the logo out.
  if (!decoded.pixels) return std::nullopt;
  const LogoPixels& logo = *decoded.pixels;
  // A 100 × 50 logo gives 5,000 pixels: 15,000 RGB bytes, and 5,000 alpha bytes unless it is
  // opaque, when alpha stays empty.
  const auto count = static_cast<std::size_t>(logo.width) * logo.height;
  std::vector<HPDF_BYTE> rgb(count * 3);
  std::vector<HPDF_BYTE> alpha(logo.opaque ? 0 : count);
  for (std::size_t i = 0; i < count; ++i) {
    // The decoded pixels are interleaved RGBA, four bytes each; the first three go to the colour
    // image.
    std::copy_n(logo.rgba.data() + i * 4, 3, rgb.data() + i * 3);
    if (!logo.opaque) alpha[i] = logo.rgba[i * 4 + 3];
  }
  HPDF_Image image = rawImage(document, rgb, logo.width, logo.height, HPDF_CS_DEVICE_RGB);
  if (!logo.opaque) {
    HPDF_Image mask = rawImage(document, alpha, logo.width, logo.height, HPDF_CS_DEVICE_GRAY);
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
  // Both libharu's own error and the copy the document recorded are cleared, so a later check or
  // save does not throw for a logo that was merely left out.
  if (image == nullptr) {
    HPDF_ResetError(document.handle());
    document.clearError();
    return std::nullopt;
  }
  return image;
}

void PdfImages::drawLogo(HPDF_Page page, HPDF_Image image, double centreX, double centreY,
                         double sidePt) {
  // GSave/GRestore keep the white fill from reaching later drawing.
  HPDF_Page_GSave(page);
  HPDF_Page_SetGrayFill(page, 1);
  HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(centreX - sidePt / 2),
                      static_cast<HPDF_REAL>(centreY - sidePt / 2), static_cast<HPDF_REAL>(sidePt),
                      static_cast<HPDF_REAL>(sidePt));
  HPDF_Page_Fill(page);
  const double width = HPDF_Image_GetWidth(image);
  const double height = HPDF_Image_GetHeight(image);
  if (width > 0 && height > 0) {
    // The smaller ratio keeps the proportions. A 60 × 20 image in a 30 pt square gets scale 0.5
    // and is drawn 30 × 10, with 10 pt of white above and below.
    const double scale = std::min(sidePt / width, sidePt / height);
    HPDF_Page_DrawImage(page, image, static_cast<HPDF_REAL>(centreX - width * scale / 2),
                        static_cast<HPDF_REAL>(centreY - height * scale / 2),
                        static_cast<HPDF_REAL>(width * scale),
                        static_cast<HPDF_REAL>(height * scale));
  }
  HPDF_Page_GRestore(page);
}

}  // namespace kelm
