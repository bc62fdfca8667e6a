/*
 * Turns one row of encoded modules into bars, and the payload into human-readable text, inside a
 * box. `layout` sets up a Frame with the module width and digit margin, and `barHeight` and
 * `textElements` share it. Retail symbols (EAN-13, UPC-A) take their text from `retailText`, which
 * places single digits under their symbol characters. Other symbologies get one line or one box
 * per character.
 */
#include "symbols/linear_layout.h"

#include <algorithm>

#include "encoders/gs1/element_string.h"
#include "models/errors.h"
#include "models/gs1_text.h"

namespace kelm {

namespace {

std::string trimSpaces(std::string text) {
  const auto first = text.find_first_not_of(' ');
  // An empty or all-space string comes back empty.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string LinearLayout::humanReadable(Symbology symbology, std::string_view payload) {
  if (symbology == Symbology::gs1_128) {
    // GS1 prints each AI in parentheses: [01]80614141123458[21]6789 reads
    // (01) 80614141123458 (21) 6789. The bracket form keeps a value's own parentheses apart.
    try {
      std::string text;
      for (const Gs1Element& e : parseGs1Elements(payload)) {
        if (!text.empty()) text += ' ';
        text += "(" + e.ai + ") " + e.value;
      }
      return text;
    } catch (const FormatError&) {
      // A payload that does not parse as elements is still shown, in `gs1Shown`'s form.
      return trimSpaces(gs1Shown(payload));
    }
  }
  std::string text(payload);
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Each byte of a multibyte character becomes its own space, then the ends are trimmed.
    if (code < 0x20 || code > 0x7F) c = ' ';
  }
  return trimSpaces(text);
}

BarcodeLayout LinearLayout::layout(Symbology symbology, const ModuleMatrix& modules,
                                   std::string_view payload, double width, double height,
                                   std::optional<TextRequest> text) {
  // Without text there is no margin and the bars fill the full height. EAN-13 keeps the margin on
  // the left only, UPC-A on both sides. For example, a 100-wide UPC-A with a margin of 10 gives 95
  // modules of 80/95 each.
  const double margin = text ? text->digitMargin.value_or(text->fontHeight) : 0.0;
  double leftMargin = 0;
  double rightMargin = 0;
  if (text && symbology == Symbology::ean13) leftMargin = margin;
  if (text && symbology == Symbology::upcA) leftMargin = rightMargin = margin;
  const int n = modules.columns;
  const Frame frame{width, height, (width - leftMargin - rightMargin) / n, margin,
                    text.value_or(TextRequest{})};

  BarcodeLayout layout;
  layout.moduleCount = n;
  // Only row 0 is read, and each run of equal modules becomes one bar shifted by the left margin.
  for (const ModuleRun& run : rowRuns(modules, 0)) {
    layout.bars.push_back({leftMargin + run.start * frame.lineWidth, 0,
                           run.length * frame.lineWidth,
                           text ? barHeight(symbology, run, frame) : height, run.dark});
  }
  if (text) layout.texts = textElements(symbology, payload, frame);
  return layout;
}

double LinearLayout::barHeight(Symbology symbology, const ModuleRun& run, const Frame& frame) {
  // Guard bars reach halfway down the font. Normal bars stop above the text and its padding.
  const double guard = frame.height - frame.text.fontHeight / 2;
  const double normal = frame.height - frame.text.fontHeight - frame.text.padding;
  const int s = run.start;
  switch (symbology) {
    case Symbology::ean13:
      return (s <= 2 || (s >= 46 && s <= 48) || s >= 92) ? guard : normal;
    case Symbology::upcA:
      // The first and last symbol characters stand as tall as the guards.
      return (s + run.length - 1 <= 9 || (s >= 46 && s <= 48) || s >= 83) ? guard : normal;
    default:
      return normal;
  }
}

std::vector<TextElement> LinearLayout::textElements(Symbology symbology, std::string_view payload,
                                                    const Frame& frame) {
  const double top = frame.height - frame.text.fontHeight;
  const double f = frame.text.fontHeight;
  switch (symbology) {
    case Symbology::ean13:
    case Symbology::upcA:
      return retailText(symbology, payload, frame);
    case Symbology::code39: {
      std::vector<TextElement> texts;
      const std::string shown = "*" + std::string(payload) + "*";
      // Each character, asterisks included, gets a 13-module box starting at the left edge.
      const double box = 13 * frame.lineWidth;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        texts.push_back({static_cast<double>(i) * box, top, box, f, std::string(1, shown[i]),
                         TextAlign::center});
      }
      return texts;
    }
    default:
      return {{0, top, frame.width, f, humanReadable(symbology, payload), TextAlign::center}};
  }
}

std::vector<TextElement> LinearLayout::retailText(Symbology symbology, std::string_view digits,
                                                  const Frame& frame) {
  const double top = frame.height - frame.text.fontHeight;
  const double f = frame.text.fontHeight;
  const double w = frame.lineWidth;
  const bool upc = symbology == Symbology::upcA;
  // Inner digits sit under their symbol characters: 7 modules each, the centre guard adding 5.
  const std::size_t inner = upc ? 10 : 12;
  const std::size_t firstRightHalf = upc ? 6 : 7;
  const double margin = frame.margin;
  // The outer digit ends one module before the bars and is right-aligned; the box never goes
  // negative.
  const double outerBox = std::max(margin - w, 0.0);
  // EAN-13 skips its 3-module start guard. UPC-A also skips its first character, whose digit is
  // printed outside. For example, EAN-13 digit 7 sits at margin + 3w + 42w + 5w = margin + 50w.
  const double firstLeft = margin + (upc ? 10 : 3) * w;

  std::vector<TextElement> texts;
  // `digits` is indexed directly, so it needs 13 characters for EAN-13 and 12 for UPC-A.
  texts.push_back({0, top, outerBox, f, std::string(1, digits[0]), TextAlign::right});
  for (std::size_t i = 1; i <= inner; ++i) {
    const double left =
        firstLeft + static_cast<double>(i - 1) * 7 * w + (i >= firstRightHalf ? 5 * w : 0);
    texts.push_back({left, top, 7 * w, f, std::string(1, digits[i]), TextAlign::center});
  }
  if (upc) {
    // UPC-A's final digit starts one module past the bars' right edge and is left-aligned.
    texts.push_back(
        {frame.width - margin + w, top, outerBox, f, std::string(1, digits[11]), TextAlign::left});
  }
  return texts;
}

}  // namespace kelm
