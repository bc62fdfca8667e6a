/*
 * Turns an encode configuration into SVG text. symbolDocument lays the encoded symbol out in a
 * 600-unit-wide box (600 high for 2D, 240 for 1D) and writes the dark bars as one path, with the
 * encoder's text as tspans. exportDocument then splices in a logo overlay before the closing tag,
 * and wrapWithCaption nests the whole document in an outer svg that adds caption lines below the
 * box. Every piece of text goes through xmlText, which replaces characters XML cannot hold and
 * escapes the chosen ASCII characters.
 */
#include "render/svg_exporter.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <vector>

#include "render/decimal_text.h"
#include "render/image_bytes.h"
#include "symbols/config_encoder.h"

namespace kelm {

namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr double kBoxWidth = 600;
constexpr double kCaptionFontSize = 18;
constexpr double kCaptionWidth = 576;

// XML 1.0 allows tab, line feed, carriage return and everything from the space on, except the
// two noncharacters U+FFFE and U+FFFF; anything else would make the file unreadable, so it
// becomes U+FFFD.
bool allowedInXml(std::string_view utf8Character) {
  // Only the lead byte decides for control characters; a multibyte piece is refused only when it
  // is exactly the encoding of U+FFFE or U+FFFF.
  const auto lead = static_cast<unsigned char>(utf8Character[0]);
  if (lead < 0x20) return lead == '\t' || lead == '\n' || lead == '\r';
  return utf8Character != "\xEF\xBF\xBE" && utf8Character != "\xEF\xBF\xBF";
}

// The byte count is judged from the lead byte alone, e.g. 0x41 → 1, 0xC3 → 2, 0xE2 → 3, 0xF0 → 4.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// `text` as XML character data; `replacements` maps single ASCII characters to their entities.
std::string xmlText(std::string_view text,
                    std::initializer_list<std::pair<char, std::string_view>> replacements) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Clamped to what is left, so a sequence cut off at the end of the text becomes a shorter
    // piece instead of reading past the end.
    const std::size_t length =
        std::min(utf8Length(static_cast<unsigned char>(text[at])), text.size() - at);
    const std::string_view character = text.substr(at, length);
    at += length;
    if (!allowedInXml(character)) {
      out += "\xEF\xBF\xBD";
      continue;
    }
    const auto entity = std::find_if(replacements.begin(), replacements.end(),
                                     [&](const auto& r) { return character[0] == r.first; });
    // Entities replace only one-byte pieces, so the bytes of a multibyte character are copied
    // unchanged.
    if (length == 1 && entity != replacements.end()) {
      out += entity->second;
    } else {
      out += character;
    }
  }
  return out;
}

// Escapes quotes and the slash as well as the markup characters, e.g. "a<b/c" → "a&lt;b&#47;c".
std::string tspanText(std::string_view text) {
  return xmlText(text, {{'&', "&amp;"},
                        {'"', "&quot;"},
                        {'\'', "&#39;"},
                        {'/', "&#47;"},
                        {'<', "&lt;"},
                        {'>', "&gt;"}});
}

std::string captionText(std::string_view text) {
  return xmlText(text, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}});
}

// Consecutive pieces of `capacity` UTF-16 code units; a piece ends early rather than split a
// surrogate pair, which no viewer could show.
std::vector<std::string_view> captionLines(std::string_view text, std::size_t capacity) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length =
        std::min(utf8Length(static_cast<unsigned char>(text[at])), text.size() - at);
    const std::size_t characterUnits = length == 4 ? 2 : 1;
    // The current piece is closed before the character that would overflow it, so that character
    // starts the next piece whole.
    if (units + characterUnits > capacity) {
      lines.push_back(text.substr(start, at - start));
      start = at;
      units = 0;
    }
    units += characterUnits;
    at += length;
  }
  // The last piece is always pushed, so an empty text still yields one empty line.
  lines.push_back(text.substr(start));
  return lines;
}

// Any alignment other than left or right is centred.
std::string_view anchor(TextAlign align) {
  switch (align) {
    case TextAlign::left:
      return "start";
    case TextAlign::right:
      return "end";
    default:
      return "middle";
  }
}

// Gives the x at which the chosen text-anchor sits: the box's left edge, its right edge or its
// middle.
double anchorX(const TextElement& text) {
  switch (text.align) {
    case TextAlign::left:
      return text.left;
    case TextAlign::right:
      return text.left + text.width;
    default:
      return text.left + text.width / 2;
  }
}

}  // namespace

std::string SvgExporter::exportDocument(const EncodeConfig& config, const LabelCaption& caption,
                                        const std::optional<std::string>& logoBytes,
                                        double logoFraction) {
  const double boxHeight = is2D(config.symbology) ? 600 : 240;
  std::string document = symbolDocument(config, boxHeight);
  // The logo needs a 2D symbol, logo bytes, a positive logo side and bytes whose format
  // sniffImageFormat recognises.
  if (is2D(config.symbology) && logoBytes && config.logoSideMm > 0 &&
      sniffImageFormat(*logoBytes)) {
    // symbolDocument emits a single "</svg>", at its end, so the overlay comes after the path and
    // text and is painted over them.
    document.insert(document.find("</svg>"), logoOverlay(*logoBytes, logoFraction, boxHeight));
  }
  // Without a caption, the symbol document is returned as it is, without the outer wrapper.
  if (!caption.isNotEmpty()) return document;
  return wrapWithCaption(document, caption, boxHeight);
}

std::string SvgExporter::symbolDocument(const EncodeConfig& config, double boxHeight) {
  const bool linear = !is2D(config.symbology);
  const ConfiguredSymbol symbol = encodeFor(config);
  // Only linear symbols ask for text: 48 units high with 12 of padding in the 240-unit box.
  const BarcodeLayout layout = symbol.encoder.layout(
      symbol.symbol, kBoxWidth, boxHeight,
      linear ? std::optional(TextRequest{0.2 * boxHeight, 0.05 * boxHeight}) : std::nullopt);

  std::string svg;
  svg.reserve(64 * layout.bars.size() + 512);
  svg += "<svg viewBox=\"0.00000 0.00000 600.00000 ";
  svg += fiveDecimals(boxHeight);
  svg += "\" xmlns=\"";
  svg += kSvgNamespace;
  svg += "\"><path d=\"";
  // Each dark bar becomes a closed rectangle: move to its top-left corner, go right by its width,
  // down by its height, then back left. Light bars are left unpainted.
  for (const BarElement& bar : layout.bars) {
    if (!bar.black) continue;
    svg += "M " + fiveDecimals(bar.left) + " " + fiveDecimals(bar.top) + " h " +
           fiveDecimals(bar.width) + " v " + fiveDecimals(bar.height) + " h -" +
           fiveDecimals(bar.width) + " z ";
  }
  svg += "\" style=\"fill: #000000\"/>";
  svg += "<text style=\"fill: #000000; font-family: &quot;monospace&quot;; font-size: " +
         fiveDecimals(0.2 * boxHeight) + "px\" x=\"0.00000\" y=\"0.00000\">";
  for (const TextElement& text : layout.texts) {
    svg += "<tspan style=\"text-anchor: ";
    svg += anchor(text.align);
    svg += "\" x=\"" + fiveDecimals(anchorX(text)) + "\" y=\"" +
           fiveDecimals(text.top + 0.75 * text.height) + "\">" + tspanText(text.text) + "</tspan>";
  }
  svg += "</text></svg>";
  return svg;
}

std::string SvgExporter::logoOverlay(std::string_view logoBytes, double logoFraction,
                                     double boxHeight) {
  // A fraction that is not a number draws no logo area at all rather than a broken attribute.
  const double fraction = std::isnan(logoFraction) ? 0 : std::clamp(logoFraction, 0.0, 0.5);
  // A centred square of side 600 × fraction: fraction 0.25 gives v = 150, d = 225 and, in a
  // 600-high box, t = 225. The white backing is 2 units larger on each side, at 223 with side 154.
  const double v = kBoxWidth * fraction;
  const double d = (kBoxWidth - v) / 2;
  const double t = (boxHeight - v) / 2;
  const QByteArray base64 =
      QByteArray::fromRawData(logoBytes.data(), static_cast<qsizetype>(logoBytes.size()))
          .toBase64();
  std::string overlay = "<rect x=\"" + shortestDecimal(d - 2) + "\" y=\"" + shortestDecimal(t - 2) +
                        "\" width=\"" + shortestDecimal(v + 4) + "\" height=\"" +
                        shortestDecimal(v + 4) + "\" fill=\"#ffffff\"/>";
  overlay += "<image x=\"" + shortestDecimal(d) + "\" y=\"" + shortestDecimal(t) + "\" width=\"" +
             shortestDecimal(v) + "\" height=\"" + shortestDecimal(v) + "\" href=\"data:";
  // The dereference relies on exportDocument having checked that sniffImageFormat recognises these
  // bytes.
  overlay += mediaType(*sniffImageFormat(logoBytes));
  overlay += ";base64,";
  overlay.append(base64.constData(), static_cast<std::size_t>(base64.size()));
  overlay += "\"/>";
  return overlay;
}

// At font size 18 the capacity is floor(576 / 11.16) = 51. With e = 14.4 and l = 25.2, two lines
// under a 600-high box give a height of 50.4 + 14.4 + 9 + 600 = 673.8.
std::string SvgExporter::wrapWithCaption(const std::string& symbolDocument,
                                         const LabelCaption& caption, double boxHeight) {
  const double fontSize = std::clamp(kCaptionFontSize, 9.0, 20.0);
  const auto capacity = static_cast<std::size_t>(
      std::clamp(std::floor(kCaptionWidth / (0.62 * fontSize)), 8.0, 99999.0));
  const std::string text = caption.text();
  const std::vector<std::string_view> lines = captionLines(text, capacity);
  const double e = 0.8 * fontSize;
  const double l = 1.4 * fontSize;
  const double n = static_cast<double>(lines.size());
  const double height = ((n * l + e) + 0.5 * fontSize) + boxHeight;

  std::string svg = "<svg xmlns=\"";
  svg += kSvgNamespace;
  svg += "\" width=\"600.0\" height=\"" + shortestDecimal(height) + "\" viewBox=\"0 0 600.0 " +
         shortestDecimal(height) + "\">";
  svg += symbolDocument;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The baselines step by l below the box: 633.3 for the first line and 658.5 for the second
    // when boxHeight is 600.
    const double y = ((static_cast<double>(i) + 1) * l + (boxHeight + e)) - 0.25 * l;
    svg += "<text x=\"300.0\" y=\"" + shortestDecimal(y) +
           "\" text-anchor=\"middle\" font-family=\"monospace\" font-size=\"" +
           shortestDecimal(fontSize) + "\" fill=\"#000000\">" + captionText(lines[i]) + "</text>";
  }
  svg += "</svg>";
  return svg;
}

}  // namespace kelm
