// Geometry of 1D symbols: one bar per run of equal modules, and the human-readable text of each
// symbology (retail symbols put their outer digits beside the guards).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/symbology.h"
#include "symbols/barcode_elements.h"
#include "symbols/module_matrix.h"

namespace kelm {

class LinearLayout {
 public:
  // `payload` is the checked payload (EAN-13 and UPC-A with their check digit).
  static BarcodeLayout layout(Symbology symbology, const ModuleMatrix& modules,
                              std::string_view payload, double width, double height,
                              std::optional<TextRequest> text);

  // The text under GS1-128 and Code 128 symbols.
  static std::string humanReadable(Symbology symbology, std::string_view payload);

 private:
  struct Frame {
    double width;      // box width
    double height;     // box height
    double lineWidth;  // one module
    double margin;     // room for a retail symbol's outer digits
    TextRequest text;
  };
  static double barHeight(Symbology symbology, const ModuleRun& run, const Frame& frame);
  static std::vector<TextElement> textElements(Symbology symbology, std::string_view payload,
                                               const Frame& frame);
  static std::vector<TextElement> retailText(Symbology symbology, std::string_view digits,
                                             const Frame& frame);
};

}  // namespace kelm
