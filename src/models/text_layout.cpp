/*
 * Lays out caption text as lines no wider than a given width. Spans are cut into glyphs, one byte
 * each in the standard fonts and one UTF-8 sequence in the embedded ones, each measured in points.
 * lineRanges groups the glyphs greedily into index ranges, and toLine rebuilds each range as runs
 * of one font. Glyphs hold views into the caller's spans, so the spans must outlive the call.
 * lineCount runs the same breaking with the standard widths without building lines, so its count
 * matches what lines gives.
 */
#include "models/text_layout.h"

#include "models/cp1252.h"

namespace kelm {

namespace {

struct Glyph {
  std::string_view character;  // into the spans, which outlive the glyphs
  PdfFont font;
  double width;

  bool isSpace() const { return character == " "; }
};

using Glyphs = std::vector<Glyph>;

// A line as the glyphs from `begin` up to `end`.
struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  double width = 0;
};

Glyphs glyphsOf(const std::vector<TextSpan>& spans, double sizePt,
                const TextLayout::Advance& advance) {
  Glyphs glyphs;
  for (const TextSpan& span : spans) {
    const std::string_view text = span.text;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = TextLayout::characterLength(span.font, text, at);
      const std::string_view character = text.substr(at, length);
      // Advances are in 1/1000 em: a 500-unit glyph at 6 pt is 500 × 6 / 1000 = 3 pt wide.
      glyphs.push_back({character, span.font, advance(span.font, character) * sizePt / 1000});
      at += length;
    }
  }
  return glyphs;
}

double standardAdvance(PdfFont font, std::string_view character) {
  // A standard font's width table is indexed by the byte itself, its Windows-1252 code.
  return character.empty() ? 0 : standardFontWidths(font)[static_cast<unsigned char>(character[0])];
}

double widthOf(const Glyphs& glyphs, std::size_t begin, std::size_t end) {
  double width = 0;
  for (std::size_t i = begin; i < end; ++i)
    width += glyphs[i].width;
  return width;
}

std::vector<LineRange> lineRanges(const Glyphs& glyphs, double maxWidthPt) {
  std::vector<LineRange> lines;
  LineRange line;
  bool open = false;
  std::size_t at = 0;
  while (at < glyphs.size()) {
    // The spaces before the next word, then the word.
    const std::size_t spaceStart = at;
    while (at < glyphs.size() && glyphs[at].isSpace())
      ++at;
    const std::size_t wordStart = at;
    while (at < glyphs.size() && !glyphs[at].isSpace())
      ++at;
    if (wordStart == at) break;  // trailing spaces
    if (open) {
      // The spaces before a word count only when the word joins this line; at a break they belong
      // to no line, so no line starts or ends with spaces.
      const double joined =
          line.width + widthOf(glyphs, spaceStart, wordStart) + widthOf(glyphs, wordStart, at);
      if (joined <= maxWidthPt) {
        line.end = at;
        line.width = joined;
        continue;
      }
      lines.push_back(line);
      open = false;
    }
    // The word starts a line; one wider than a whole line is broken between characters.
    for (std::size_t i = wordStart; i < at; ++i) {
      // The `open &&` check lets the first character of a line stand alone even when it is wider
      // than maxWidthPt, so every glyph lands on some line. With maxWidthPt 10 and glyphs 4 pt
      // wide, a five-glyph word splits 2 + 2 + 1, and the next word may still join that last line.
      if (open && line.width + glyphs[i].width > maxWidthPt) {
        lines.push_back(line);
        open = false;
      }
      if (!open) line = LineRange{i, i, 0};
      open = true;
      line.end = i + 1;
      line.width += glyphs[i].width;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

TextLine toLine(const Glyphs& glyphs, const LineRange& range) {
  TextLine line;
  for (std::size_t i = range.begin; i < range.end; ++i) {
    const Glyph& g = glyphs[i];
    // Consecutive glyphs in one font merge into one span, so a line starts a new span only where
    // the font changes.
    if (line.spans.empty() || line.spans.back().font != g.font) line.spans.push_back({g.font, {}});
    line.spans.back().text += g.character;
    line.width += g.width;
  }
  return line;
}

}  // namespace

std::vector<TextSpan> TextLayout::captionSpans(const LabelCaption& caption,
                                               const TextStyle& style) {
  std::vector<TextSpan> spans;
  if (!caption.plain.empty()) spans.push_back({style.regular, toCp1252(caption.plain)});
  if (!caption.boldTail.empty()) spans.push_back({style.bold, toCp1252(caption.boldTail)});
  return spans;
}

std::vector<TextLine> TextLayout::lines(const std::vector<TextSpan>& spans, double sizePt,
                                        double maxWidthPt) {
  return lines(spans, sizePt, maxWidthPt, standardAdvance);
}

std::vector<TextLine> TextLayout::lines(const std::vector<TextSpan>& spans, double sizePt,
                                        double maxWidthPt, const Advance& advance) {
  const Glyphs glyphs = glyphsOf(spans, sizePt, advance);
  std::vector<TextLine> lines;
  for (const LineRange& range : lineRanges(glyphs, maxWidthPt))
    lines.push_back(toLine(glyphs, range));
  return lines;
}

std::size_t TextLayout::lineCount(const std::vector<TextSpan>& spans, double sizePt,
                                  double maxWidthPt) {
  return lineRanges(glyphsOf(spans, sizePt, standardAdvance), maxWidthPt).size();
}

std::size_t TextLayout::characterLength(PdfFont font, std::string_view text, std::size_t at) {
  if (!isEmbedded(font)) return 1;
  std::size_t next = at;
  // nextCodePoint moves `next` past one UTF-8 sequence, and the difference is that character's
  // byte count.
  nextCodePoint(text, next);
  return next - at;
}

}  // namespace kelm
