/*
 * Turns ruler layouts in millimetres into scene steps. strokeBox snaps each stroke to a filled box
 * of dots, and each label becomes a DotText painted at its converted place. addTo lays out the
 * horizontal ruler and the vernier once and shares them with their steps. It lays out the vertical
 * ruler again for each band, limited to the rows that band can reach. Those steps move the band's
 * origin to their own corner first. addDrawing instead shifts a finished drawing by its corner in
 * millimetres.
 */
#include "render/dots/dot_ruler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "models/utf.h"
#include "render/dots/dot_text.h"
#include "render/render_error.h"
#include "render/ruler_layout.h"

namespace kelm {

namespace {

// An axis-aligned stroke of `width` dots, flat-capped, centred on the dot nearest its line (a tick
// at 5.98 dots is on dot 6, never truncated to dot 5): the dots whose centres it covers, and never
// less than one dot across, so a thin tick at a low resolution still prints.
DotRect strokeBox(double x0, double y0, double x1, double y1, double width) {
  // The stroke is vertical when its y extent exceeds its x extent, so equal extents count as
  // horizontal.
  const bool vertical = std::abs(x1 - x0) < std::abs(y1 - y0);
  const double half = width / 2;
  if (vertical) {
    // The stroke is centred on the middle of the nearest dot: x0 = 5.98 gives 6.5, the centre of
    // dot 6.
    const double centre = std::floor(x0 + 0.5) + 0.5;
    DotRect box = DotRect::covering(centre - half, std::min(y0, y1), centre + half,
                                    std::max(y0, y1));
    // Only a width of zero or less covers no centre; the stroke then takes the single dot its
    // centre lies in.
    if (box.right <= box.left) {
      box.left = static_cast<int>(centre - 0.5);
      box.right = box.left + 1;
    }
    return box;
  }
  const double centre = std::floor(y0 + 0.5) + 0.5;
  DotRect box = DotRect::covering(std::min(x0, x1), centre - half, std::max(x0, x1), centre + half);
  if (box.bottom <= box.top) {
    box.top = static_cast<int>(centre - 0.5);
    box.bottom = box.top + 1;
  }
  return box;
}

RulerFont rulerFont(const MonoFont& font, double dotsPerMm) {
  // size is the label height in dots.
  const double size = kRulerLabelMm * dotsPerMm;
  const double height = (font.ascent(size) + font.descent(size)) / dotsPerMm;
  return RulerFont{.widthMm =
                       [&font, size, dotsPerMm](std::string_view text, bool) {
                         return static_cast<double>(utf::toUtf32(text).size()) *
                                font.advance(size) / dotsPerMm;
                       },
                   .heightMm = height,
                   .lineSpacingMm = height};
}

void paint(DotBand& band, const RulerDrawing& drawing, double dpi,
           const std::shared_ptr<const MonoFont>& font) {
  // c is dots per millimetre.
  const double c = dpi / 25.4;
  for (const RulerStroke& line : drawing.strokes) {
    band.fill(strokeBox(line.x0 * c, line.y0 * c, line.x1 * c, line.y1 * c,
                        rulerStrokeDots(dpi, line.widthMm)));
  }
  const double size = kRulerLabelMm * c;
  for (const RulerLabel& label : drawing.labels) {
    // A label goes entirely into either the plain text or the bold text, with the other left
    // empty.
    const DotText text(font, label.bold ? std::string() : label.text,
                       label.bold ? label.text : std::string(), size, 1.0e7, TextAlign::left);
    text.paint(band, label.x * c, label.y * c);
  }
}

}  // namespace

void DotRuler::addTo(DotScene& scene, int contentWidth, int contentHeight, double dpi,
                     const std::shared_ptr<const MonoFont>& font) {
  const int band = rulerBandDots(dpi);
  // The content must be at least 1 × 1 dot, and the scene must hold the band on both sides.
  if (contentWidth < 1 || contentHeight < 1 || scene.width() < contentWidth + band ||
      scene.height() < contentHeight + band) {
    throw RenderError("The canvas has no room for rulers around a " + std::to_string(contentWidth) +
                      " × " + std::to_string(contentHeight) + " dot image.");
  }
  const double c = dpi / 25.4;
  const RulerFont measure = rulerFont(*font, c);
  const double bandMm = band / c;
  // Each ruler is cut to its own band, so no stroke end reaches the vernier's corner.
  const DotRect below{0, contentHeight, contentWidth, contentHeight + band};
  auto horizontal = std::make_shared<const RulerDrawing>(
      horizontalRuler(contentWidth / c, bandMm, measure));
  // The capture copies the shared drawing, the font pointer and dpi, so each band reuses the one
  // layout.
  scene.add(below, below, [=](DotBand& rows) {
    // The origin shift is added to the one the scene set, so the ruler's own y = 0 falls at the
    // content's bottom.
    rows.setOrigin(rows.originX(), rows.originY() + contentHeight);
    paint(rows, *horizontal, dpi, font);
  });
  const DotRect right{contentWidth, 0, contentWidth + band, contentHeight};
  scene.add(right, right, [=](DotBand& rows) {
    rows.setOrigin(rows.originX() + contentWidth, rows.originY());
    // A band of rows paints only the ticks that can reach it.
    const DotRect visible = rows.visible();
    paint(rows,
          verticalRuler(contentHeight / c, bandMm, measure, visible.top / c, visible.bottom / c),
          dpi, font);
  });
  const DotRect corner{contentWidth, contentHeight, contentWidth + band, contentHeight + band};
  auto vernier = std::make_shared<const RulerDrawing>(vernierDrawing(measure));
  scene.add(corner, corner, [=](DotBand& rows) {
    rows.setOrigin(rows.originX() + contentWidth, rows.originY() + contentHeight);
    paint(rows, *vernier, dpi, font);
  });
}

}  // namespace kelm

namespace kelm {

RulerFont DotRuler::measure(const MonoFont& font, double dpi) {
  return rulerFont(font, dpi / 25.4);
}

void DotRuler::addDrawing(DotScene& scene, RulerDrawing drawing, double leftMm, double topMm,
                          DotRect clip, double dpi, const std::shared_ptr<const MonoFont>& font) {
  // The drawing is taken by value, so moving it here leaves the caller's copy as it was.
  for (RulerStroke& stroke : drawing.strokes) {
    stroke.x0 += leftMm;
    stroke.x1 += leftMm;
    stroke.y0 += topMm;
    stroke.y1 += topMm;
  }
  for (RulerLabel& label : drawing.labels) {
    label.x += leftMm;
    label.y += topMm;
  }
  auto shared = std::make_shared<const RulerDrawing>(std::move(drawing));
  // The scene's origin is left as it is, so the millimetre offsets alone place the drawing.
  scene.add(clip, clip, [=](DotBand& rows) { paint(rows, *shared, dpi, font); });
}

}  // namespace kelm
