// A page of the batch sheet as a printer at the sheet's resolution prints it: every cell of the
// page where the sheet's grid places it in the PDF, its symbols and caption lines at their places
// in the cell, the page's rulers and its page number, all on one bi-level canvas of the page's
// size. Positions are the PDF's millimetres carried onto the dot grid, so each module lands on
// the dot a rasteriser of the PDF at that resolution puts it on.
#pragma once

#include <cstdint>
#include <memory>

#include "labels/batch.h"
#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"

namespace kelm {

struct DotSheetPage {
  // The resolution the sheet is printed at: its symbols'.
  static double dpiOf(const Batch& batch);
  // The page's side in whole dots at `dpi` (halves away from zero), as the size readout states.
  static std::int64_t widthDots(PageFormat format, double dpi);
  static std::int64_t heightDots(PageFormat format, double dpi);

  // Page `page` (from 0) of the sheet of `batch`'s items. Throws RenderError when the batch has
  // no grid that fits a page or has no such page, EncoderError for a payload a cell's symbol
  // refuses, and GlyphMissingError for a caption character the print face lacks.
  static DotScene scene(const Batch& batch, std::int64_t page,
                        const std::shared_ptr<const MonoFont>& font);
};

}  // namespace kelm
