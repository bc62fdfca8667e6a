#include "render/raster/raster_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <optional>

namespace kelm {
namespace {

// Small images come from Qt's own allocation, large ones (16 MB here) from the huge-page path;
// both must behave as any QImage: paintable, shared by copies, freed with the last copy.
TEST(NewRasterImage, BehavesAsAnOrdinaryImageAtEverySize) {
  struct Case {
    int width;
    int height;
    QImage::Format format;
  };
  const Case cases[] = {{3, 5, QImage::Format_ARGB32_Premultiplied},
                        {2000, 2000, QImage::Format_ARGB32_Premultiplied},
                        {2001, 1999, QImage::Format_RGBA8888},
                        {4097, 2100, QImage::Format_Grayscale8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " × " + std::to_string(c.height));
    std::optional<QImage> original = newRasterImage(c.width, c.height, c.format);
    ASSERT_FALSE(original->isNull());
    EXPECT_EQ(original->size(), QSize(c.width, c.height));
    EXPECT_EQ(original->format(), c.format);
    EXPECT_EQ(original->bytesPerLine() % 4, 0);
    original->fill(Qt::white);
    {
      QPainter painter(&*original);
      painter.fillRect(QRect(1, 2, 1, 1), Qt::black);
    }
    const QImage copy = *original;
    original.reset();  // the copy now holds the only reference to the buffer
    EXPECT_EQ(qGray(copy.pixel(1, 2)), 0);
    EXPECT_EQ(qGray(copy.pixel(c.width - 1, c.height - 1)), 255);
  }
}

}  // namespace
}  // namespace kelm
