#include "render/dots/dot_symbol.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "models/utf.h"
#include "render/caption_metrics.h"
#include "render/dots/dot_logo.h"
#include "render/dots/dot_text.h"
#include "render/drawable_parameters.h"
#include "render/symbol_drawing.h"

namespace kelm {

namespace {

void requireGlyphs(const MonoFont& font, std::string_view text) {
  if (!font.covers(utf::toUtf32(text))) throw GlyphMissingError();
}

// A human-readable line stays one line, shrunk to its box when it would not fit: wrapped, it
// would run into the quiet zone below.
struct PlacedText {
  DotText text;
  double left;
  double top;
};

PlacedText humanReadable(const TextElement& element, const std::shared_ptr<const MonoFont>& font) {
  requireGlyphs(*font, element.text);
  double size = 0.9 * element.height;
  const double natural =
      static_cast<double>(utf::toUtf32(element.text).size()) * font->advance(size);
  if (natural > element.width && element.width > 0) size *= 0.98 * element.width / natural;
  DotText text(font, element.text, {}, size, 1.0e7, element.align);
  double left = element.left;
  if (element.align == TextAlign::center) left += (element.width - text.width()) / 2;
  if (element.align == TextAlign::right) left += element.width - text.width();
  return {std::move(text), left, element.top};
}

// Bars and modules grouped by the rows they cover: a 1D code's bars share theirs (a retail code's
// guard bars reach further), a 2D code's modules a module row's. Each group's row is built once
// and laid on every row it covers.
struct BarRows {
  int top;
  int bottom;
  std::vector<std::pair<int, int>> spans;
};

std::vector<BarRows> barRows(const std::vector<BarElement>& bars, int q) {
  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> groups;
  for (const BarElement& bar : bars) {
    if (!bar.black) continue;
    const DotRect box =
        DotRect::covering(bar.left, bar.top, bar.left + bar.width, bar.top + bar.height)
            .translated(q, q);
    if (box.isEmpty()) continue;
    groups[{box.top, box.bottom}].emplace_back(box.left, box.right);
  }
  std::vector<BarRows> rows;
  rows.reserve(groups.size());
  for (auto& [range, spans] : groups) rows.push_back({range.first, range.second, std::move(spans)});
  return rows;
}

}  // namespace

DotScene DotSymbol::scene(const EncodeConfig& config, const std::optional<LabelCaption>& caption,
                          const std::shared_ptr<const MonoFont>& font, int marginDots,
                          const LogoPixels* logo) {
  requireDrawableParameters(config);
  SymbolDrawing drawing = drawSymbol(config);
  std::vector<PlacedText> texts;
  for (const TextElement& element : drawing.layout.texts)
    texts.push_back(humanReadable(element, font));

  std::optional<PlacedText> captionText;
  std::int64_t captionHeight = 0;
  if (caption && caption->isNotEmpty()) {
    requireGlyphs(*font, caption->text());
    const CaptionBandDots dots = captionBandDots(config.dpi);
    DotText text(font, caption->plain, caption->boldTail, dots.fontSize,
                 static_cast<double>(drawing.width) - 2 * dots.sideMargin, TextAlign::center,
                 CaptionMetrics::kLineHeight);
    captionHeight =
        dots.gap + static_cast<std::int64_t>(std::ceil(text.height())) + dots.bottomMargin;
    const double left = (static_cast<double>(drawing.width) - text.width()) / 2;
    const auto top = static_cast<double>(drawing.height + dots.gap);
    captionText = PlacedText{std::move(text), left, top};
  }

  DotScene scene(drawing.width + marginDots, drawing.height + captionHeight + marginDots);
  // Whatever reaches past the symbol's own image is cut off, as on a canvas of its size.
  const DotRect symbolRect{0, 0, static_cast<int>(drawing.width),
                           static_cast<int>(drawing.height)};
  const auto q = static_cast<int>(drawing.quiet);
  scene.add(symbolRect, symbolRect, [rows = barRows(drawing.layout.bars, q)](DotBand& band) {
    const DotRect visible = band.visible();
    for (const BarRows& group : rows) {
      if (group.bottom > visible.top && group.top < visible.bottom)
        band.fillSpans(group.spans, group.top, group.bottom);
    }
  });
  if (is2D(config.symbology) && config.logoSideMm > 0) {
    if (const std::optional<DotLogo> dotLogo = DotLogo::make(config, drawing, logo))
      dotLogo->addTo(scene, symbolRect);
  }
  for (PlacedText& placed : texts) {
    auto text = std::make_shared<const PlacedText>(std::move(placed));
    scene.add(text->text.reach(text->left + q, text->top + q).intersected(symbolRect), symbolRect,
              [text, q](DotBand& band) { text->text.paint(band, text->left + q, text->top + q); });
  }
  if (captionText) {
    auto text = std::make_shared<const PlacedText>(std::move(*captionText));
    scene.add(text->text.reach(text->left, text->top), std::nullopt,
              [text](DotBand& band) { text->text.paint(band, text->left, text->top); });
  }
  return scene;
}

}  // namespace kelm
