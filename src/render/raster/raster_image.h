// New raster images for painting. Large ones are backed by memory that the kernel may map in huge
// pages: first touching a 100 MB canvas in 4 KiB pages costs hundreds of milliseconds on some
// machines, in 2 MiB pages a few.
#pragma once

#include <QImage>

namespace kelm {

// An uninitialised width × height image of `format`, or a null image when memory runs out.
// Copies share the buffer as usual; it is freed with the last of them.
QImage newRasterImage(int width, int height, QImage::Format format);

}  // namespace kelm
