// The batch sheet PDF: every item of a serialized batch in a cell at its exact printed size, the
// cells where the batch's grid puts them on A4 or US Letter pages, the rulers on every page.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "labels/batch.h"

namespace kelm {

class BatchPdf {
 public:
  using Progress = std::function<void(std::size_t done, std::size_t total)>;

  // The document's bytes. Cells are prepared on the machine's cores and written in order;
  // `progress` is called on the calling thread as items are written. A logo (PNG or JPEG bytes)
  // is drawn on the 2D symbols when the batch's 2D symbol has a logo side. Throws EncoderError,
  // RenderError, and PdfError when the batch has no grid (a symbol without a size, a gap out of
  // range, a cell larger than the page's content box).
  static std::vector<unsigned char> build(const Batch& batch,
                                          const std::optional<std::string>& logoBytes,
                                          const Progress& progress = {});

  // Why build refuses `batch` before drawing a cell (it has no grid, or a caption the sheet's
  // fonts cannot set), or none. A payload a symbol refuses is found only as its cell is drawn.
  static std::optional<std::string> refusal(const Batch& batch);

  // Page size in points: A4 210 × 297 mm, US Letter 8.5 × 11 in, portrait.
  static double pageWidthPt(PageFormat format);
  static double pageHeightPt(PageFormat format);
};

}  // namespace kelm
