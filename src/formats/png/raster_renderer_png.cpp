/*
 * RasterRenderer's PNG export passes the image straight to encodePng, always with a resolution.
 */
#include "formats/png/png_writer.h"
#include "render/raster/raster_renderer.h"

namespace kelm {

std::vector<unsigned char> RasterRenderer::toPng(const QImage& image, double dpi) {
  // The dpi always gives a pHYs chunk; a bad one throws RenderError first.
  return encodePng(image, dpi);
}

}  // namespace kelm
