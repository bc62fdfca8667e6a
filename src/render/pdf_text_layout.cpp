/*
 * Breaks spans into lines greedily. Each span is first cut into characters (one byte or one UTF-8
 * sequence, as the font decides), each with its advance in points. Whole words then go onto the
 * current line while they fit. A word that does not fit starts a new line, and one wider than a
 * line is split between characters. toLine joins neighbouring glyphs of the same font back into
 * spans and adds up the line's width.
 */
#include "render/pdf_text_layout.h"

namespace kelm {

namespace {

// One character with its font and its advance in points.
struct Glyph {
  std::string character;
  PdfFont font;
  double width;

  bool isSpace() const { return character == " "; }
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
    // A new span starts whenever the font changes: regular "ab" followed by bold "c" gives two
    // spans.
    if (line.spans.empty() || line.spans.back().font != g.font) line.spans.push_back({g.font, {}});
    line.spans.back().text += g.character;
    line.width += g.width;
  }
  return line;
}

}  // namespace

std::vector<TextLine> PdfTextLayout::lines(const std::vector<TextSpan>& spans, double sizePt,
                                           double maxWidthPt, const Advance& advance) {
  Glyphs glyphs;
  for (const TextSpan& span : spans) {
    const std::string_view text = span.text;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = PdfDocument::characterLength(span.font, text, at);
      const std::string_view character = text.substr(at, length);
      glyphs.push_back(
          {std::string(character), span.font, advance(span.font, character) * sizePt / 1000});
      at += length;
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
    while (at < glyphs.size() && glyphs[at].isSpace())
      ++at;
    const Glyphs spaces(glyphs.begin() + static_cast<std::ptrdiff_t>(spaceStart),
                        glyphs.begin() + static_cast<std::ptrdiff_t>(at));
    const std::size_t wordStart = at;
    while (at < glyphs.size() && !glyphs[at].isSpace())
      ++at;
    const Glyphs word(glyphs.begin() + static_cast<std::ptrdiff_t>(wordStart),
                      glyphs.begin() + static_cast<std::ptrdiff_t>(at));
    // The word is empty only when spaces run to the end, and those trailing spaces are dropped.
    if (word.empty()) break;  // trailing spaces
    const double wordWidth = widthOf(word);
    if (!line.empty()) {
      // The spaces before the word count only when the line already has glyphs; on an empty line
      // they are skipped.
      const double joined = lineWidth + widthOf(spaces) + wordWidth;
      if (joined <= maxWidthPt) {
        line.insert(line.end(), spaces.begin(), spaces.end());
        line.insert(line.end(), word.begin(), word.end());
        lineWidth = joined;
        continue;
      }
      // The spaces at the break are discarded, so the new line begins with the word.
      flush();
    }
    // The word starts a line; one wider than a whole line is broken between characters.
    for (const Glyph& g : word) {
      // The line is never empty when flushed here, so a single character wider than the line
      // stands alone.
      if (!line.empty() && lineWidth + g.width > maxWidthPt) flush();
      line.push_back(g);
      lineWidth += g.width;
    }
  }
  // With no glyphs at all, no line is produced and the result is empty.
  if (!line.empty()) flush();
  return lines;
}

}  // namespace kelm
