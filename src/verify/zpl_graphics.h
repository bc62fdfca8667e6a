// ZPL labels drawn from their graphic fields: each ^XA … ^XZ label becomes a page of ^PW × ^LL
// dots with every ^GF field (ASCII hex, its run-length compression, or :Z64:) placed at its ^FO.
// Printer-drawn barcodes (^BQ, ^BX, ^BC …) and text fields are not drawn: a label holding them
// is refused, since what it prints is the printer's to decide.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "verify/gray_image.h"

namespace kelm {

// Calls `label` with each label's number (from 1) and its dots at `dpi`. VerifyError for
// malformed fields and for labels drawn with the printer's own commands.
void forEachZplLabel(std::string_view zpl, double dpi,
                     const std::function<void(int, GrayImage&&)>& label);

}  // namespace kelm
