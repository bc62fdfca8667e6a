// A bi-level scene as a Qt image, for what Qt hands on: pages for a printer, the pixels tests
// compare. Black and white, one pixel a dot.
#pragma once

#include <QImage>

#include "render/dots/dot_scene.h"

namespace kelm {

// The scene's dots as an opaque 8-bit ARGB image (RasterRenderer's format).
QImage dotImage(const DotScene& scene);

}  // namespace kelm
