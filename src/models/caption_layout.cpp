/*
 * Measures caption text on a grid where each character takes 0, 1 or 2 cells, and wraps it into
 * lines no wider than a capacity in cells. The CaptionLayout constructor maps the caption to
 * visible UTF-32 characters, breaks it with breakLines and records each line's width.
 * CaptionBox::of scales that to a font size and widens the label to fit, and
 * CaptionedLabelDots::of turns the result into whole printer dots.
 */
#include "models/caption_layout.h"

#include <algorithm>
#include <cmath>

#include "models/number_format.h"
#include "models/utf.h"

namespace kelm {

namespace {

bool isSpace(char32_t c) {
  // A tab counts as a space here, but shown turns tabs into spaces before breaking, so a laid-out
  // caption holds none.
  return c == U' ' || c == U'\t' || c == 0x3000;
}

struct Range {
  char32_t first;
  char32_t last;
};

// East Asian Wide and Fullwidth blocks, and the emoji blocks, that a terminal gives two cells.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Characters that print nothing and take no room.
constexpr Range kInvisible[] = {
    {0x200B, 0x200F}, {0x2060, 0x2064}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

template <std::size_t N>
bool within(const Range (&ranges)[N], char32_t c) {
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Whether a line may end before text[i] (i > begin): before the "(" that opens a GS1 element,
// and after or before a wide character.
bool breaksBefore(std::u32string_view text, std::size_t i) {
  // Reads text[i - 1], so i must be above the line's start; breakLines only calls it with end >
  // begin.
  return text[i] == U'(' || CaptionLayout::cells(text[i]) == 2 || CaptionLayout::cells(text[i - 1]) == 2;
}

}  // namespace

int CaptionLayout::cells(char32_t c) {
  // Every code point below both tables is one cell; the constructor has already passed control
  // characters through shown.
  if (c < 0x1100) return 1;
  if (within(kInvisible, c)) return 0;
  return within(kWide, c) ? 2 : 1;
}

char32_t CaptionLayout::shown(char32_t c) {
  if (c == U'\t') return U' ';
  // Each control character below 0x20 other than a newline maps to the code point 0x2400 above it,
  // and DEL to 0x2421, so it takes a visible cell; newlines stay to end paragraphs.
  if (c < 0x20 && c != U'\n') return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  return c;
}

std::vector<CaptionLayout::Break> CaptionLayout::breakLines(std::u32string_view text,
                                                            std::size_t capacity) {
  // A capacity of 0 is treated as 1, so every line holds at least one character and the loop
  // always advances.
  capacity = std::max<std::size_t>(capacity, 1);
  const auto trimmed = [&](std::size_t begin, std::size_t end) {
    while (end > begin && isSpace(text[end - 1])) --end;
    return Break{begin, end};
  };
  std::vector<Break> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t newline = text.find(U'\n', begin);
    // Without a newline the paragraph runs to the end and begin becomes size + 1, so a trailing
    // newline adds no empty last line, while two in a row give one.
    const std::size_t paragraphEnd = newline == std::u32string_view::npos ? text.size() : newline;
    // The first character that does not fit, and the cells up to it.
    std::size_t full = begin;
    std::size_t used = 0;
    // At capacity 5, "ab cdefg" fills 5 cells through d, so full stops at e; backing off stops
    // after the space, giving "ab", then "cdefg".
    while (full < paragraphEnd) {
      const auto width = static_cast<std::size_t>(cells(text[full]));
      // Spaces hang past the line's end; a character that takes no room always fits.
      if (used + width > capacity && !isSpace(text[full]) && width > 0) break;
      used += width;
      ++full;
    }
    if (full == paragraphEnd) {
      // A paragraph that fits is one line with its trailing spaces trimmed; an empty paragraph
      // gives an empty line.
      lines.push_back(trimmed(begin, paragraphEnd));
      begin = paragraphEnd + 1;
      continue;
    }
    // The last place at or before `full` where the line may end.
    std::size_t end = full;
    while (end > begin && !isSpace(text[end - 1]) && !breaksBefore(text, end)) --end;
    // A run with no such place is cut where the line is full; a character wider than the whole
    // line stands alone.
    if (end == begin) end = std::max(full, begin + 1);
    lines.push_back(trimmed(begin, end));
    begin = end;
    while (begin < paragraphEnd && isSpace(text[begin])) ++begin;
    // Spaces that end a paragraph hang at its last line; they start no empty one.
    if (begin == paragraphEnd && paragraphEnd < text.size()) ++begin;
  }
  return lines;
}

CaptionLayout::CaptionLayout(const LabelCaption& caption, std::size_t capacity) {
  // Characters are mapped by shown first, so widths and breaks are measured on what is drawn;
  // boldFrom_ is where the bold tail begins in text_.
  for (const char32_t c : utf::toUtf32(caption.plain)) text_ += shown(c);
  boldFrom_ = text_.size();
  for (const char32_t c : utf::toUtf32(caption.boldTail)) text_ += shown(c);
  for (const Break& b : breakLines(text_, capacity)) {
    std::size_t width = 0;
    for (std::size_t i = b.begin; i < b.end; ++i) width += static_cast<std::size_t>(cells(text_[i]));
    lines_.push_back({b.begin, b.end, width, 0});
    widest_ = std::max(widest_, width);
  }
  // widest - cells, counted in half cells, is the shift that centres the line: a 4-cell line under
  // a 10-cell widest one moves 6 half cells.
  for (Line& line : lines_) line.halfCellsIn = widest_ - line.cells;
}

std::size_t CaptionLayout::capacity(double width, double fontSize) {
  // A hair of tolerance, so a width computed as n cells holds n characters.
  const double cells = std::floor(width / (CaptionMetrics::kCellEm * fontSize) + 1e-9);
  // The clamp gives at least one cell for a zero or negative width and keeps the cast in range.
  return static_cast<std::size_t>(std::clamp(cells, 1.0, 1.0e9));
}

double CaptionLayout::wrapWidth(double symbolWidth, double sideMargin, double fontSize) {
  // The side margins come off the symbol width, but the wrap width never drops below kMinCells
  // cells at this font size.
  return std::max(symbolWidth - 2 * sideMargin, static_cast<double>(CaptionMetrics::kMinCells) *
                                                    CaptionMetrics::kCellEm * fontSize);
}

std::vector<CaptionLayout::Character> CaptionLayout::characters(std::size_t i) const {
  std::vector<Character> out;
  std::size_t cell = 0;
  for (std::size_t at = lines_[i].begin; at < lines_[i].end; ++at) {
    const int width = cells(text_[at]);
    // Spaces and zero-width characters get no entry but still advance the cell position; bold is
    // decided by index against boldFrom_.
    if (width > 0 && !isSpace(text_[at])) out.push_back({at, cell, width, at >= boldFrom_});
    cell += static_cast<std::size_t>(width);
  }
  return out;
}

std::u32string CaptionLayout::line(std::size_t i) const {
  return text_.substr(lines_[i].begin, lines_[i].end - lines_[i].begin);
}

CaptionBox CaptionBox::of(const LabelCaption& caption, double symbolWidth, double unitsPerMm) {
  CaptionBox box;
  box.labelWidth = symbolWidth;
  // An empty caption keeps the symbol's width and leaves the font size, layout and heights at
  // their defaults.
  if (!caption.isNotEmpty()) return box;
  box.fontSize = CaptionMetrics::kFontSizeMm * unitsPerMm;
  const double side = CaptionMetrics::kSideMarginMm * unitsPerMm;
  box.wrapWidth = CaptionLayout::wrapWidth(symbolWidth, side, box.fontSize);
  box.layout = CaptionLayout(caption, CaptionLayout::capacity(box.wrapWidth, box.fontSize));
  box.blockWidth = static_cast<double>(box.layout.widestCells()) * box.cell();
  box.textHeight = static_cast<double>(box.layout.lineCount()) * box.lineHeight();
  box.labelWidth = std::max(symbolWidth, box.blockWidth + 2 * side);
  return box;
}

CaptionBandDots captionBandDots(double dpi) {
  const auto dots = [dpi](double mm) { return mm / 25.4 * dpi; };
  // Gap and bottom margin are rounded to whole dots since they add to integer heights; side margin
  // and font size stay fractional.
  return {roundHalfAway(dots(CaptionMetrics::kGapMm)),
          roundHalfAway(dots(CaptionMetrics::kBottomMarginMm)),
          dots(CaptionMetrics::kSideMarginMm), dots(CaptionMetrics::kFontSizeMm)};
}

CaptionedLabelDots CaptionedLabelDots::of(const LabelCaption& caption, std::int64_t symbolWidth,
                                          std::int64_t symbolHeight, double dpi) {
  CaptionedLabelDots label;
  label.box = CaptionBox::of(caption, static_cast<double>(symbolWidth), dpi / 25.4);
  label.width = symbolWidth;
  label.height = symbolHeight;
  label.captionTop = symbolHeight;
  if (label.box.layout.empty()) return label;
  // A hair of tolerance, so a width that is whole dots in decimal stays that many.
  label.width =
      std::max(symbolWidth, static_cast<std::int64_t>(std::ceil(label.box.labelWidth - 1e-9)));
  // Integer division leaves an odd extra dot on the right: a 101-dot symbol in a 106-dot label
  // starts 2 dots in.
  label.symbolLeft = (label.width - symbolWidth) / 2;
  const CaptionBandDots band = captionBandDots(dpi);
  label.captionTop = symbolHeight + band.gap;
  label.height = label.captionTop + static_cast<std::int64_t>(std::ceil(label.box.textHeight)) +
                 band.bottomMargin;
  return label;
}

std::string captionSizeText(const CaptionedLabelDots& label, std::int64_t symbolWidth,
                            double dpi) {
  const std::size_t lines = label.box.layout.lineCount();
  if (lines == 0) return {};
  const auto mm = [dpi](std::int64_t dots) {
    return fixedDecimal(static_cast<double>(dots) / dpi * 25.4, 2);
  };
  const std::size_t capacity = CaptionLayout::capacity(label.box.wrapWidth, label.box.fontSize);
  std::string text = "Caption: " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                     " of up to " + std::to_string(capacity) + " characters";
  if (capacity == CaptionMetrics::kMinCells) text += " (its least width)";
  text += label.widened(symbolWidth) ? ", widening the label to " : "; label ";
  // Millimetres come from dots at the given dpi: 600 dots at 300 dpi read 50.80 mm.
  return text + mm(label.width) + " × " + mm(label.height) + " mm (" +
         std::to_string(label.width) + " × " + std::to_string(label.height) + " px)";
}

}  // namespace kelm
