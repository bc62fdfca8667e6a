// Scans and prints as files: PNG (libpng), TIFF (libtiff) and JPEG (libjpeg), each read to
// reflectance with the resolution the file records (PNG pHYs, TIFF resolution, JFIF density), or 0
// when it records none. VerifyError for a file that is not what it claims or cannot be read.
#pragma once

#include <string>

#include "verify/gray_image.h"

namespace kelm {

GrayImage readPngImage(const std::string& path);
GrayImage readTiffImage(const std::string& path);
GrayImage readJpegImage(const std::string& path);

// The largest image accepted, in samples: an A3 page at 1200 DPI.
inline constexpr long long kMaxImageSamples = 300'000'000LL;

}  // namespace kelm
