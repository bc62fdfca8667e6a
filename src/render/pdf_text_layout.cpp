#include "render/pdf_text_layout.h"

namespace kelm {

namespace {

struct Glyph {
  char byte;
  PdfFont font;
  double width;
};

using Glyphs = std::vector<Glyph>;

double widthOf(const Glyphs& glyphs) {
  double width = 0;
  for (const Glyph& g : glyphs)
    width += g.width;
  return width;
}

TextLine toLine(const Glyphs& glyphs) {
  TextLine line;
  for (const Glyph& g : glyphs) {
    if (line.spans.empty() || line.spans.back().font != g.font) line.spans.push_back({g.font, {}});
    line.spans.back().text += g.byte;
    line.width += g.width;
  }
  return line;
}

}  // namespace

std::vector<TextLine> PdfTextLayout::lines(
    const std::vector<TextSpan>& spans, double sizePt, double maxWidthPt,
    const std::function<const GlyphWidths&(PdfFont)>& widths) {
  Glyphs glyphs;
  for (const TextSpan& span : spans) {
    const GlyphWidths& table = widths(span.font);
    for (char c : span.text) {
      glyphs.push_back({c, span.font, table[static_cast<unsigned char>(c)] * sizePt / 1000});
    }
  }

  std::vector<TextLine> lines;
  Glyphs line;
  double lineWidth = 0;
  const auto flush = [&] {
    lines.push_back(toLine(line));
    line.clear();
    lineWidth = 0;
  };
  std::size_t at = 0;
  while (at < glyphs.size()) {
    // The spaces before the next word, then the word.
    const std::size_t spaceStart = at;
    while (at < glyphs.size() && glyphs[at].byte == ' ')
      ++at;
    const Glyphs spaces(glyphs.begin() + static_cast<std::ptrdiff_t>(spaceStart),
                        glyphs.begin() + static_cast<std::ptrdiff_t>(at));
    const std::size_t wordStart = at;
    while (at < glyphs.size() && glyphs[at].byte != ' ')
      ++at;
    const Glyphs word(glyphs.begin() + static_cast<std::ptrdiff_t>(wordStart),
                      glyphs.begin() + static_cast<std::ptrdiff_t>(at));
    if (word.empty()) break;  // trailing spaces
    const double wordWidth = widthOf(word);
    if (!line.empty()) {
      const double joined = lineWidth + widthOf(spaces) + wordWidth;
      if (joined <= maxWidthPt) {
        line.insert(line.end(), spaces.begin(), spaces.end());
        line.insert(line.end(), word.begin(), word.end());
        lineWidth = joined;
        continue;
      }
      flush();
    }
    // The word starts a line; one wider than a whole line is broken between characters.
    for (const Glyph& g : word) {
      if (!line.empty() && lineWidth + g.width > maxWidthPt) flush();
      line.push_back(g);
      lineWidth += g.width;
    }
  }
  if (!line.empty()) flush();
  return lines;
}

}  // namespace kelm
