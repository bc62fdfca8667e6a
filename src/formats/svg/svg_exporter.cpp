#include "formats/svg/svg_exporter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "models/number_format.h"
#include "render/caption_metrics.h"
#include "render/caption_outline.h"
#include "render/dots/mono_font.h"
#include "render/decimal_text.h"
#include "render/drawable_parameters.h"
#include "render/image_bytes.h"
#include "render/function_modules.h"
#include "render/render_error.h"
#include "formats/svg/base64.h"
#include "formats/svg/svg_text.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"
#include "symbols/config_encoder.h"
#include "symbols/qr_capacity.h"

namespace kelm {

namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kFontFamily = "DejaVu Sans Mono, monospace";
// DejaVu Sans Mono, the face the PNG sets its text in: the advance, the ascent and the line box
// (ascent and descent) in ems.
constexpr double kAdvanceEm = 0.602;
constexpr double kAscentEm = 0.928;

double mmToDots(double mm, double dpi) {
  return mm / 25.4 * dpi;
}

// Lengths in printer dots written in the document's user unit, one module.
class Units {
 public:
  explicit Units(std::int64_t moduleDots) : module_(static_cast<double>(moduleDots)) {}
  std::string operator()(double dots) const { return compactDecimal(dots / module_, 4); }
  double module() const { return module_; }

 private:
  double module_;
};

std::string rectPath(const Units& u, double left, double top, double width, double height) {
  return "M" + u(left) + " " + u(top) + "h" + u(width) + "v" + u(height) + "h-" + u(width) + "z";
}

// The symbol's image in dots: its size, the dark bars or modules and the human-readable text,
// placed with the quiet zones around them.
struct SymbolImage {
  double width = 0;
  double height = 0;
  double quiet = 0;
  BarcodeLayout layout;  // in dots from the symbol's top-left corner inside the quiet zone
};

SymbolImage matrixImage(const ConfiguredSymbol& symbol, double m, Symbology symbology) {
  const auto n = static_cast<double>(symbol.symbol.moduleCount());
  const double q = m * quietZoneModules(symbology);
  return {n * m + 2 * q, n * m + 2 * q, q, symbol.encoder.layout(symbol.symbol, n * m, n * m)};
}

// Laid out in dots as the PNG draws it: whole-dot modules, bars and digit margins.
SymbolImage linearImage(const ConfiguredSymbol& symbol, const EncodeConfig& config) {
  const LinearGeometry g = LinearGeometry::of(config, symbol.symbol.moduleCount());
  return {
      static_cast<double>(g.imageWidthDots()), static_cast<double>(g.imageHeightDots()),
      static_cast<double>(g.quietDots),
      symbol.encoder.layout(
          symbol.symbol, static_cast<double>(g.symbolWidthDots()), g.symbolHeightDots(),
          TextRequest{g.fontHeightDots, g.textPaddingDots, static_cast<double>(g.leftMarginDots)})};
}

std::string modulesPath(const SymbolImage& image, const Units& u) {
  std::string d;
  d.reserve(24 * image.layout.bars.size());
  for (const BarElement& bar : image.layout.bars) {
    if (bar.black) {
      d += rectPath(u, image.quiet + bar.left, image.quiet + bar.top, bar.width, bar.height);
    }
  }
  return d;
}

std::string_view anchorOf(TextAlign align) {
  switch (align) {
    case TextAlign::left:
      return "start";
    case TextAlign::right:
      return "end";
    default:
      return "middle";
  }
}

// The human-readable text as the PNG sets it: 0.9 of its line's height, narrowed to its box.
std::string humanReadable(const SymbolImage& image, const Units& u) {
  std::string tspans;
  for (const TextElement& text : image.layout.texts) {
    if (text.text.empty()) continue;
    double size = 0.9 * text.height;
    const double natural = kAdvanceEm * size * static_cast<double>(characterCount(text.text));
    if (natural > text.width && text.width > 0) size *= 0.98 * text.width / natural;
    double x = image.quiet + text.left + text.width / 2;
    if (text.align == TextAlign::left) x = image.quiet + text.left;
    if (text.align == TextAlign::right) x = image.quiet + text.left + text.width;
    tspans += "<tspan x=\"" + u(x) + "\" y=\"" + u(image.quiet + text.top + kAscentEm * size) +
              "\" font-size=\"" + u(size) + "\" text-anchor=\"" +
              std::string(anchorOf(text.align)) + "\">" + xmlText(text.text) + "</tspan>";
  }
  if (tspans.empty()) return {};
  return "<text font-family=\"" + std::string(kFontFamily) + "\" fill=\"#000\">" + tspans +
         "</text>";
}

// The logo's dead space as the PNG clears it: the logo's square and one module around it, within
// the image, less the symbol's fixed patterns it touches. Even-odd, the patterns are holes.
std::string deadSpacePath(const EncodeConfig& config, const SymbolImage& image, const Units& u) {
  const double m = u.module();
  const double side = mmToDots(config.logoSideMm, config.dpi);
  const double centre = image.width / 2;
  const double left = std::max(centre - side / 2 - m, 0.0);
  const double right = std::min(centre + side / 2 + m, image.width);
  if (!(right > left)) return {};
  std::string d = rectPath(u, left, left, right - left, right - left);

  const int n = image.layout.moduleCount;
  const auto moduleIndex = [&](double dots, bool roundUp) {
    const double index = (dots - image.quiet) / m;
    return static_cast<int>(
        std::clamp(roundUp ? std::ceil(index) : std::floor(index), 0.0, n - 1.0));
  };
  const std::optional<int> version =
      config.symbology == Symbology::qrCode
          ? QrCapacity::minVersionForBytes(config.roomBytes(), config.ecLevel)
          : std::nullopt;
  const FunctionPredicate isFunction = functionModules(config, version, n);
  const int first = moduleIndex(left, false);
  const int last = moduleIndex(right, true);
  for (int row = first; row <= last; ++row) {
    for (int column = first; column <= last;) {
      if (!isFunction(row, column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column <= last && isFunction(row, column))
        ++column;
      d += rectPath(u, image.quiet + start * m, image.quiet + row * m, (column - start) * m, m);
    }
  }
  return d;
}

std::string logo(const EncodeConfig& config, const SymbolImage& image, const Units& u,
                 const std::optional<std::string>& logoBytes) {
  const std::string dead = deadSpacePath(config, image, u);
  if (dead.empty()) return {};
  std::string svg = "<path fill=\"#fff\" fill-rule=\"evenodd\" d=\"" + dead + "\"/>";
  const double side = mmToDots(config.logoSideMm, config.dpi);
  const auto format = logoBytes ? sniffImageFormat(*logoBytes) : std::nullopt;
  // A logo less than a dot wide has nothing to show; its dead space is still cleared.
  if (!format || side < 1) return svg;
  const std::string encoded = base64(*logoBytes);
  const double corner = image.width / 2 - side / 2;
  svg += "<clipPath id=\"logo-space\"><path clip-rule=\"evenodd\" d=\"" + dead +
         "\"/></clipPath><image x=\"" + u(corner) + "\" y=\"" + u(corner) + "\" width=\"" +
         u(side) + "\" height=\"" + u(side) +
         "\" preserveAspectRatio=\"none\" clip-path=\"url(#logo-space)\" href=\"data:";
  svg += mediaType(*format);
  svg += ";base64,";
  svg += encoded;
  svg += "\"/>";
  return svg;
}

// The caption below the image as the outlines of the glyphs the PNG prints, at the same dots.
std::string captionPath(const CaptionedLabelDots& label, const Units& u) {
  if (label.box.layout.empty()) return {};
  const CaptionOutline outline = CaptionOutline::of(
      *MonoFont::open(), label.box, label.blockLeft(), static_cast<double>(label.captionTop));
  std::string d;
  for (const MonoFont::PathOp& op : outline.ops) {
    switch (op.op) {
      case 'M':
      case 'L':
        d += op.op + u(op.x[0]) + " " + u(op.y[0]);
        break;
      case 'C':
        d += "C" + u(op.x[0]) + " " + u(op.y[0]) + " " + u(op.x[1]) + " " + u(op.y[1]) + " " +
             u(op.x[2]) + " " + u(op.y[2]);
        break;
      default:
        d += "Z";
    }
  }
  return "<path fill=\"#000\" d=\"" + d + "\"/>";
}

}  // namespace

std::string SvgExporter::exportDocument(const EncodeConfig& config, const SizeResult& size,
                                        const LabelCaption& caption,
                                        const std::optional<std::string>& logoBytes) {
  requireDrawableParameters(config);
  const ConfiguredSymbol symbol = encodeFor(config);
  if (!size.hasSize()) {
    throw RenderError(size.warnings.empty() ? "The symbol has no printed size."
                                            : size.warnings.front());
  }
  const std::int64_t m = Dpi::moduleDots(config.xDimensionMm, config.dpi);
  const Units u(m);
  SymbolImage image = is2D(config.symbology)
                          ? matrixImage(symbol, static_cast<double>(m), config.symbology)
                          : linearImage(symbol, config);
  // The readout's size is the image's, quiet zones and human-readable line included.
  image.width = static_cast<double>(size.drawn.widthPx);
  image.height = static_cast<double>(size.drawn.heightPx);
  const CaptionedLabelDots label =
      CaptionedLabelDots::of(caption, size.drawn.widthPx, size.drawn.heightPx, config.dpi);
  const auto width = static_cast<double>(label.width);
  const auto height = static_cast<double>(label.height);
  // A caption wider than a narrow symbol widens the label; the symbol stands centred on it.
  const auto symbolLeft = static_cast<double>(label.symbolLeft);
  const auto mm = [&](double dots) { return compactDecimal(dots / config.dpi * 25.4, 4) + "mm"; };

  std::string svg = "<svg xmlns=\"";
  svg += kSvgNamespace;
  svg += "\" width=\"" + mm(width) + "\" height=\"" + mm(height) + "\" viewBox=\"0 0 " + u(width) +
         " " + u(height) + "\"><rect width=\"" + u(width) + "\" height=\"" + u(height) +
         "\" fill=\"#fff\"/>";
  if (label.symbolLeft > 0) svg += "<g transform=\"translate(" + u(symbolLeft) + ",0)\">";
  svg += "<path fill=\"#000\" d=\"" + modulesPath(image, u) + "\"/>";
  svg += humanReadable(image, u);
  if (is2D(config.symbology) && config.logoSideMm > 0) svg += logo(config, image, u, logoBytes);
  if (label.symbolLeft > 0) svg += "</g>";
  svg += captionPath(label, u);
  svg += "</svg>";
  return svg;
}

}  // namespace kelm
