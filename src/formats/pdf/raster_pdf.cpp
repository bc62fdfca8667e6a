#include "formats/pdf/raster_pdf.h"

#include <algorithm>

#include <cmath>
#include <cstdint>

#include "render/render_error.h"

namespace kelm {

RasterPdf::RasterPdf(std::string_view title) : document_(std::make_unique<PdfDocument>(title)) {}

void RasterPdf::addPage(const DotScene& scene, double dpi) {
  if (!(std::isfinite(dpi) && dpi > 0)) throw RenderError("The resolution is not a number of dots.");
  addCentredPage(scene, dpi, scene.width() * 72.0 / dpi, scene.height() * 72.0 / dpi);
}

void RasterPdf::addCentredPage(const DotScene& scene, double dpi, double pageWidthPt,
                               double pageHeightPt) {
  if (!(std::isfinite(dpi) && dpi > 0)) throw RenderError("The resolution is not a number of dots.");
  const double widthPt = scene.width() * 72.0 / dpi;
  const double heightPt = scene.height() * 72.0 / dpi;
  // The margins in whole dots, so that the dots fall on the printer's grid as on the label's.
  const double leftPt =
      std::max(0.0, std::floor((pageWidthPt * dpi / 72.0 - scene.width()) / 2)) * 72.0 / dpi;
  const double bottomPt =
      std::max(0.0, std::floor((pageHeightPt * dpi / 72.0 - scene.height()) / 2)) * 72.0 / dpi;
  HPDF_Page page =
      document_->addPage(std::max(pageWidthPt, widthPt), std::max(pageHeightPt, heightPt));
  const auto width = static_cast<std::size_t>(scene.width());
  const bool colour = scene.hasColour();
  const std::size_t pitch = colour ? 3 * width : (width + 7) / 8;
  std::vector<std::uint8_t> pixels(pitch * static_cast<std::size_t>(scene.height()));
  scene.paintBands([&](const DotBand& band) {
    for (int y = band.top(); y < band.top() + band.rows(); ++y) {
      std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * pitch;
      if (colour) {
        colourRow(scene, band, y, out);
        continue;
      }
      // PDF's grey has 0 for black; the band a set bit.
      const std::uint8_t* row = band.row(y);
      for (std::size_t i = 0; i < pitch; ++i) out[i] = static_cast<std::uint8_t>(~row[i]);
    }
  });
  // libharu sizes a 1-bit image without the padding PDF rows have, so the image is given whole
  // bytes wide: its last few dots are the rows' white padding, past the page's right edge.
  const std::size_t imageWidth = colour ? width : 8 * pitch;
  HPDF_Image image = HPDF_LoadRawImageFromMem(
      document_->handle(), pixels.data(), static_cast<HPDF_UINT>(imageWidth),
      static_cast<HPDF_UINT>(scene.height()), colour ? HPDF_CS_DEVICE_RGB : HPDF_CS_DEVICE_GRAY,
      colour ? 8 : 1);
  document_->check();
  HPDF_Page_DrawImage(page, image, static_cast<HPDF_REAL>(leftPt),
                      static_cast<HPDF_REAL>(bottomPt),
                      static_cast<HPDF_REAL>(imageWidth * 72.0 / dpi),
                      static_cast<HPDF_REAL>(heightPt));
  document_->check();
  ++pages_;
}

}  // namespace kelm
