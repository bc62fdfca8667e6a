/*
 * Renders a PDF page by page into 8-bit grey images and passes each to the callback with its
 * number counted from 1, so only one page's samples exist at a time. Each page is checked for size
 * before it is rendered, then copied into a GrayImage that carries the rendering resolution.
 */
#include "verify/pdf_pages.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cstring>
#include <memory>

#include "verify/image_files.h"
#include "verify/verify_error.h"

namespace kelm {

void forEachPdfPage(const std::string& path, double dpi,
                    const std::function<void(int, GrayImage&&)>& page) {
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
  if (!document) throw VerifyError(path + " is not a readable PDF");
  if (document->is_locked()) throw VerifyError(path + " is locked with a password");
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  // Codes are verified as printed: no smoothing invents grey edges a printer does not draw.
  renderer.set_render_hints(0);
  for (int number = 0; number < document->pages(); ++number) {
    std::unique_ptr<poppler::page> source(document->create_page(number));
    if (!source) throw VerifyError(path + ": page " + std::to_string(number + 1) + " cannot be read");
    const poppler::rectf box = source->page_rect();
    // The page box is in points (1/72 inch), so this is the rendered sample count: an A4 box of
    // 595 × 842 points at 300 dpi gives about 2479 × 3508, some 8.7 million samples.
    if (box.width() / 72.0 * dpi * box.height() / 72.0 * dpi > kMaxImageSamples) {
      throw VerifyError(path + ": page " + std::to_string(number + 1) + " is too large to verify");
    }
    const poppler::image rendered = renderer.render_page(source.get(), dpi, dpi);
    if (!rendered.is_valid()) {
      throw VerifyError(path + ": page " + std::to_string(number + 1) + " cannot be rendered");
    }
    GrayImage out(rendered.width(), rendered.height());
    out.dpi = dpi;
    const char* data = rendered.const_data();
    for (int y = 0; y < out.height; ++y) {
      // The copy goes one row at a time because rendered rows lie bytes_per_row apart, which may
      // be more than the width.
      std::memcpy(&out.at(0, y), data + static_cast<std::size_t>(y) * rendered.bytes_per_row(),
                  static_cast<std::size_t>(out.width));
    }
    page(number + 1, std::move(out));
  }
}

}  // namespace kelm
