// PDF pages rendered one at a time with poppler, each at the resolution the caller chooses for
// its size, so a long sheet never holds more than one page's samples.
#pragma once

#include <functional>
#include <string>

#include "verify/gray_image.h"

namespace kelm {

// Renders every page of the PDF at `dpi` and hands it to `page` with its number (from 1).
// VerifyError for a file poppler cannot open (or one that is locked).
void forEachPdfPage(const std::string& path, double dpi,
                    const std::function<void(int, GrayImage&&)>& page);

}  // namespace kelm
