#include "render/dots/dot_symbol.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "models/caption_layout.h"
#include "models/utf.h"
#include "render/caption_metrics.h"
#include "render/dots/dot_bars.h"
#include "render/dots/dot_logo.h"
#include "render/dots/dot_text.h"
#include "render/drawable_parameters.h"
#include "render/symbol_drawing.h"

namespace kelm {

namespace {

void requireGlyphs(const MonoFont& font, std::string_view text) {
  font.requireShowable(text);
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

}  // namespace

DotScene DotSymbol::scene(const EncodeConfig& config, const std::optional<LabelCaption>& caption,
                          const std::shared_ptr<const MonoFont>& font, int marginDots,
                          const LogoPixels* logo) {
  requireDrawableParameters(config);
  SymbolDrawing drawing = drawSymbol(config);
  std::vector<PlacedText> texts;
  for (const TextElement& element : drawing.layout.texts)
    texts.push_back(humanReadable(element, font));

  DotScene symbol(drawing.width, drawing.height);
  // Whatever reaches past the symbol's own image is cut off, as on a canvas of its size.
  const DotRect symbolRect{0, 0, static_cast<int>(drawing.width),
                           static_cast<int>(drawing.height)};
  const auto q = static_cast<int>(drawing.quiet);
  symbol.add(symbolRect, symbolRect, [bars = DotBars(drawing.layout.bars, q, q)](DotBand& band) {
    bars.paint(band);
  });
  if (is2D(config.symbology) && config.logoSideMm > 0) {
    if (const std::optional<DotLogo> dotLogo = DotLogo::make(config, drawing, logo))
      dotLogo->addTo(symbol, symbolRect);
  }
  for (PlacedText& placed : texts) {
    auto text = std::make_shared<const PlacedText>(std::move(placed));
    symbol.add(text->text.reach(text->left + q, text->top + q).intersected(symbolRect), symbolRect,
               [text, q](DotBand& band) { text->text.paint(band, text->left + q, text->top + q); });
  }
  if (!caption || !caption->isNotEmpty()) {
    if (marginDots == 0) return symbol;
    DotScene scene(drawing.width + marginDots, drawing.height + marginDots);
    scene.add(symbol, 0, 0, symbolRect);
    return scene;
  }

  // The caption on the grid every format sets it on; a caption wider than a narrow symbol
  // widens the label, the symbol standing centred on whole dots.
  requireGlyphs(*font, caption->text());
  const CaptionedLabelDots label =
      CaptionedLabelDots::of(*caption, drawing.width, drawing.height, config.dpi);
  auto text = std::make_shared<const DotText>(
      font, caption->plain, caption->boldTail, label.box.fontSize, label.box.wrapWidth,
      TextAlign::center, CaptionMetrics::kLineHeight);
  const double left = label.blockLeft();
  const auto top = static_cast<double>(label.captionTop);

  DotScene scene(label.width + marginDots, label.height + marginDots);
  const auto symbolLeft = static_cast<int>(label.symbolLeft);
  scene.add(symbol, symbolLeft, 0, symbolRect.translated(symbolLeft, 0));
  scene.add(text->reach(left, top), std::nullopt,
            [text, left, top](DotBand& band) { text->paint(band, left, top); });
  return scene;
}

}  // namespace kelm
