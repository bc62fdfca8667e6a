#include "formats/zpl/zpl_native.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "encoders/gs1/element_string.h"
#include "formats/zpl/code128_values.h"
#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_label.h"
#include "models/gs1_text.h"
#include "models/text_layout.h"
#include "render/caption_metrics.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"
#include "state/derived_values.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/qr_capacity.h"

namespace kelm::zpl {
namespace {

// The caption band under a single code, as the raster export lays it out.
constexpr double kCaptionGapMm = CaptionMetrics::kGapMm;
constexpr double kCaptionSideMarginMm = CaptionMetrics::kSideMarginMm;
constexpr double kCaptionBottomMarginMm = CaptionMetrics::kBottomMarginMm;
constexpr double kCaptionFontMm = CaptionMetrics::kFontSizeMm;
constexpr double kCaptionLineHeight = CaptionMetrics::kLineHeight;

// The stored format of a serialized run on the printer's RAM drive.
constexpr std::string_view kRunFormat = "R:KELMRUN.ZPL";

std::string num(std::int64_t v) {
  return std::to_string(v);
}

std::int64_t roundDots(double dots) {
  return static_cast<std::int64_t>(std::floor(dots + 0.5));
}

double mmDots(double mm, double dpi) {
  return mm / 25.4 * dpi;
}

std::int64_t moduleDots(const EncodeConfig& config) {
  const std::int64_t m = Dpi::moduleDots(config.xDimensionMm, config.dpi);
  if (m > kMaxModuleDots) {
    throw ZplError("the X-dimension is " + num(m) +
                   " dots; the printer's barcode commands take modules of 1 to 10 dots (use " +
                   "zpl.mode=graphic)");
  }
  return m;
}

char qrLevelLetter(QrEcLevel level) {
  switch (level) {
    case QrEcLevel::low:
      return 'L';
    case QrEcLevel::quartile:
      return 'Q';
    case QrEcLevel::high:
      return 'H';
    case QrEcLevel::medium:
      break;
  }
  return 'M';
}

// ^BC field data drawing exactly the symbol characters the encoder chose for `data`: the same
// code sets, code set changes and FNC1s, so the printer's symbol has the readout's width. Left
// to choose them itself (modes A and D), a printer starts GS1 data with a parenthesis in it in
// subset B and draws a wider symbol than the label holds.
std::string code128Data(const EncodeConfig& config) {
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, std::nullopt, config.gs1);
  return fieldData(modeNText(code128Values(encoder.encode(config.data).modules)));
}

// A Data Matrix escape character the data does not hold; ^BX reads "<c>1" as FNC1.
char dataMatrixEscape(std::string_view data) {
  for (const char c : std::string_view("_`|{}@")) {
    if (data.find(c) == std::string_view::npos) return c;
  }
  throw ZplError("the Data Matrix data holds every escape character ^BX could use (_ ` | { } @)");
}

NativeField matrixField(const EncodeConfig& config, std::int64_t x, std::int64_t y) {
  if (config.logoSideMm > 0) {
    throw ZplError("a logo cannot be drawn by the printer's barcode commands; export the label " +
                   std::string("as a graphic (zpl.mode=graphic) or remove the logo"));
  }
  const std::int64_t m = moduleDots(config);
  const std::int64_t q = m * quietZoneModules(config.symbology);
  const std::string origin = "^FO" + num(x + q) + "," + num(y + q);
  if (config.symbology == Symbology::qrCode) {
    if (config.gs1) {
      throw ZplError("GS1 QR Code has no native ZPL form (^BQ has no FNC1); export it as a " +
                     std::string("graphic (zpl.mode=graphic)"));
    }
    return {origin + "^BQN,2," + num(m),
            fieldData(std::string(1, qrLevelLetter(config.ecLevel)) + "A," + config.data)};
  }
  const auto chosen = DataMatrixChoice::choose(config.data, config.gs1);
  const std::int64_t n = chosen ? chosen->symbol.moduleCount() : 0;
  std::string data;
  char escape = '_';
  if (config.gs1) {
    const Gs1Elements elements = parseGs1Elements(config.data);
    std::string plain;
    for (const Gs1Element& e : elements) plain += e.value;
    escape = dataMatrixEscape(plain);
    data = std::string(1, escape) + "1";
    for (std::size_t i = 0; i < elements.size(); ++i) {
      data += elements[i].ai + elements[i].value;
      if (i + 1 < elements.size() && !isPredefinedLengthAi(elements[i].ai))
        data += std::string(1, escape) + "1";
    }
  } else {
    escape = dataMatrixEscape(config.data);
    data = config.data;
  }
  const std::string size = n > 0 ? num(n) + "," + num(n) : ",";
  return {origin + "^BXN," + num(m) + ",200," + size + ",," + std::string(1, escape) + ",1",
          fieldData(data)};
}

NativeField linearField(const EncodeConfig& config, std::int64_t x, std::int64_t y) {
  const std::int64_t m = moduleDots(config);
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, std::nullopt, config.gs1);
  const EncodedSymbol symbol = encoder.encode(config.data);
  const LinearGeometry g = LinearGeometry::of(config, symbol.moduleCount());
  const std::int64_t height = roundDots(g.barHeightDots);
  const std::string origin =
      "^FO" + num(x + g.quietDots + g.leftMarginDots) + "," + num(y + g.quietDots);
  const std::string by = "^BY" + num(m);
  const std::string h = num(height);
  switch (config.symbology) {
    case Symbology::gs1_128:
    case Symbology::code128:
      return {origin + by + "^BCN," + h + ",Y,N,N,N",
              fieldData(modeNText(code128Values(symbol.modules)))};
    case Symbology::code39:
      // Wide elements twice the narrow ones, as Kelm's Code 39 draws them.
      return {origin + by + ",2.0^B3N,N," + h + ",Y,N", fieldData(config.data)};
    case Symbology::ean13:
      return {origin + by + "^BEN," + h + ",Y,N", fieldData(symbol.payload.substr(0, 12))};
    case Symbology::upcA:
      return {origin + by + "^BUN," + h + ",Y,N,Y", fieldData(symbol.payload.substr(0, 11))};
    case Symbology::qrCode:
    case Symbology::dataMatrix:
      break;
  }
  throw ZplError("not a 1D symbology");
}

// The field data of `config`'s symbol for a label whose field commands are `commands` (another
// item's of the same run): no encoding, only the text the printer encodes.
std::string symbolData(const EncodeConfig& config, const std::string& commands) {
  switch (config.symbology) {
    case Symbology::qrCode:
      return fieldData(std::string(1, qrLevelLetter(config.ecLevel)) + "A," + config.data);
    case Symbology::dataMatrix: {
      // The escape character is the last but two of "^BXN,m,200,n,n,,e,1".
      const char escape = commands[commands.size() - 3];
      if (!config.gs1) {
        if (config.data.find(escape) != std::string::npos)
          throw ZplError(std::string("an item's Data Matrix data holds the run's ^BX escape "
                                     "character '") + escape + "'");
        return fieldData(config.data);
      }
      const Gs1Elements elements = parseGs1Elements(config.data);
      std::string data = std::string(1, escape) + "1";
      for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].value.find(escape) != std::string::npos)
          throw ZplError(std::string("an item's Data Matrix data holds the run's ^BX escape "
                                     "character '") + escape + "'");
        data += elements[i].ai + elements[i].value;
        if (i + 1 < elements.size() && !isPredefinedLengthAi(elements[i].ai))
          data += std::string(1, escape) + "1";
      }
      return fieldData(data);
    }
    case Symbology::gs1_128:
    case Symbology::code128:
      return code128Data(config);
    case Symbology::ean13:
      return fieldData(config.data.substr(0, 12));
    case Symbology::upcA:
      return fieldData(config.data.substr(0, 11));
    case Symbology::code39:
      break;
  }
  return fieldData(config.data);
}

struct CaptionBand {
  std::int64_t height = 0;
  std::size_t lines = 0;
};

CaptionBand captionBand(const LabelCaption& caption, std::int64_t width, double dpi) {
  if (!caption.isNotEmpty()) return {};
  const double font = mmDots(kCaptionFontMm, dpi);
  const double maxWidth = static_cast<double>(width) - 2 * mmDots(kCaptionSideMarginMm, dpi);
  std::size_t lines = 1;
  try {
    lines = std::max<std::size_t>(
        1, TextLayout::lineCount(TextLayout::captionSpans(caption, TextStyle{}), font, maxWidth));
  } catch (const std::exception&) {
    // Beyond Windows-1252 the standard font widths say nothing; a line a 0.55 em character wide.
    lines = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(caption.text().size() * 0.55 * font / maxWidth)));
  }
  const auto textHeight = static_cast<std::int64_t>(
      std::ceil(static_cast<double>(lines) * kCaptionLineHeight * font));
  return {roundDots(mmDots(kCaptionGapMm, dpi)) + textHeight +
              roundDots(mmDots(kCaptionBottomMarginMm, dpi)),
          lines};
}

NativeField captionField(const LabelCaption& caption, std::int64_t width, std::int64_t top,
                         std::size_t lines, double dpi) {
  const std::int64_t font = std::max<std::int64_t>(1, roundDots(mmDots(kCaptionFontMm, dpi)));
  const std::int64_t side = roundDots(mmDots(kCaptionSideMarginMm, dpi));
  const std::int64_t spacing = roundDots((kCaptionLineHeight - 1) * static_cast<double>(font));
  const std::int64_t y = top + roundDots(mmDots(kCaptionGapMm, dpi));
  return {"^FO" + num(side) + "," + num(y) + "^A0N," + num(font) + ",0^FB" +
              num(std::max<std::int64_t>(1, width - 2 * side)) + "," +
              num(static_cast<std::int64_t>(lines)) + "," + num(spacing) + ",C,0",
          fieldData(caption.text())};
}

// Whole dots, halves rounded up: where LabelRenderer puts a part centred in a box.
std::int64_t centred(double start, double room, std::int64_t part) {
  return static_cast<std::int64_t>(std::floor(start + (room - static_cast<double>(part)) / 2 + 0.5));
}

}  // namespace

std::string NativeLabel::text() const {
  std::string zpl = labelStart(width, height);
  for (const NativeField& field : fields) zpl += field.commands + field.data + "\n";
  return zpl + labelEnd();
}

NativeField symbolField(const EncodeConfig& config, std::int64_t x, std::int64_t y) {
  return is2D(config.symbology) ? matrixField(config, x, y) : linearField(config, x, y);
}

DotSize drawnDots(const EncodeConfig& config) {
  if (is2D(config.symbology)) {
    const std::int64_t m = Dpi::moduleDots(config.xDimensionMm, config.dpi);
    std::int64_t n = 0;
    if (config.symbology == Symbology::qrCode) {
      const auto version = QrCapacity::minVersionForBytes(config.roomBytes(), config.ecLevel);
      n = version ? QrCapacity::modules(*version) : 0;
    } else if (const auto chosen = DataMatrixChoice::choose(config.data, config.gs1)) {
      n = chosen->symbol.moduleCount();
    }
    const std::int64_t side = m * (n + 2 * quietZoneModules(config.symbology));
    return {side, side};
  }
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, std::nullopt, config.gs1);
  const LinearGeometry g = LinearGeometry::of(config, encoder.encode(config.data).moduleCount());
  return {g.imageWidthDots(), g.imageHeightDots()};
}

NativeLabel singleLabel(const EncodeConfig& config, const LabelCaption& caption) {
  const DotSize symbol = drawnDots(config);
  const CaptionBand band = captionBand(caption, symbol.width, config.dpi);
  NativeLabel label{symbol.width, symbol.height + band.height, {symbolField(config, 0, 0)}};
  if (band.lines > 0)
    label.fields.push_back(captionField(caption, symbol.width, symbol.height, band.lines,
                                        config.dpi));
  return label;
}

NativeLabel combinedLabel(const CombinedLabel& label) {
  const double dpi = label.oneD.dpi;
  const DotSize oneD = drawnDots(label.oneD);
  const DotSize twoD = drawnDots(label.twoD);
  const std::int64_t pad = Dpi::dots(label.paddingMm, dpi);
  const std::int64_t gap = Dpi::dots(label.gapMm, dpi);
  const bool stacked = label.arrangement == LabelArrangement::stacked;
  const std::int64_t neededWidth =
      stacked ? 2 * pad + std::max(oneD.width, twoD.width) : 2 * pad + twoD.width + gap + oneD.width;
  const std::int64_t neededHeight = stacked ? 2 * pad + twoD.height + gap + oneD.height
                                            : 2 * pad + std::max(oneD.height, twoD.height);
  const PhysicalSize outer = label.outer();
  NativeLabel result{std::max(outer.widthPx, neededWidth), std::max(outer.heightPx, neededHeight),
                     {}};
  const auto w = static_cast<double>(result.width);
  const auto h = static_cast<double>(result.height);
  const auto p = static_cast<double>(pad);
  const auto g = static_cast<double>(gap);
  if (stacked) {
    result.fields.push_back(symbolField(label.twoD, centred(p, w - 2 * p, twoD.width),
                                        centred(p, static_cast<double>(twoD.height), twoD.height)));
    result.fields.push_back(symbolField(
        label.oneD, centred(p, w - 2 * p, oneD.width),
        centred(p + static_cast<double>(twoD.height) + g, static_cast<double>(oneD.height),
                oneD.height)));
  } else {
    result.fields.push_back(symbolField(label.twoD, centred(p, static_cast<double>(twoD.width),
                                                            twoD.width),
                                        centred(p, h - 2 * p, twoD.height)));
    result.fields.push_back(symbolField(
        label.oneD,
        centred(p + static_cast<double>(twoD.width) + g, static_cast<double>(oneD.width),
                oneD.width),
        centred(p, h - 2 * p, oneD.height)));
  }
  return result;
}

std::optional<std::string> nativeRefusal(const AppSettings& settings) {
  const bool twoD = settings.mode == AppMode::combo || settings.mode == AppMode::comboSerial ||
                    is2D(settings.activeSymbology());
  if (twoD && settings.logoSideMm > 0) {
    return "a logo cannot be drawn by the printer's barcode commands (zpl.mode=native); export "
           "the label as a graphic (zpl.mode=graphic) or set logo.sideMm=0";
  }
  return std::nullopt;
}

namespace {

// A stored format and one recall a label: the fields' commands once, their data per item.
std::string runText(const std::vector<NativeLabel>& labels) {
  const NativeLabel& first = labels.front();
  checkLabelSize(first.width, first.height);
  std::string zpl = "^XA^DF" + std::string(kRunFormat) + "^FS\n^PW" + num(first.width) + "^LL" +
                    num(first.height) + "^LH0,0^CI28\n";
  for (std::size_t i = 0; i < first.fields.size(); ++i)
    zpl += first.fields[i].commands + "^FN" + num(static_cast<std::int64_t>(i + 1)) + "^FS\n";
  zpl += labelEnd();
  zpl.reserve(zpl.size() + labels.size() * (first.fields.size() * 64 + 32));
  for (const NativeLabel& label : labels) {
    zpl += "^XA^XF" + std::string(kRunFormat) + "^FS";
    for (std::size_t i = 0; i < label.fields.size(); ++i)
      zpl += "^FN" + num(static_cast<std::int64_t>(i + 1)) + label.fields[i].data;
    zpl += labelEnd();
  }
  return zpl;
}

}  // namespace

std::optional<std::string> nativeZpl(const AppSettings& settings) {
  dotsPerMm(settings.dpi);
  if (const auto refusal = nativeRefusal(settings)) throw ZplError(*refusal);
  if (settings.mode == AppMode::combo) {
    const auto label = combinedLabelFor(settings);
    if (!label) return std::nullopt;
    return combinedLabel(*label).text();
  }
  if (!isSerial(settings.mode)) {
    if (!settings.data.resolve().isOk()) return std::nullopt;
    const EncodeConfig config = settings.singleConfig();
    return singleLabel(config, LabelCaption::hri(config.shownText())).text();
  }
  const std::optional<Batch> batch = buildBatchFor(settings);
  if (!batch || batch->items.empty()) return std::nullopt;
  std::vector<NativeLabel> labels;
  labels.reserve(batch->items.size());
  if (settings.mode == AppMode::comboSerial) {
    auto base = combinedLabelFor(settings.copyWith({.mode = AppMode::combo}));
    if (!base || !batch->oneD || !batch->twoD) return std::nullopt;
    // Every label has the first one's layout; only the data of its fields is sent again.
    std::optional<NativeLabel> layout;
    for (const BatchItem& item : batch->items) {
      CombinedLabel label = *base;
      label.oneD = *batch->oneD;
      label.twoD = *batch->twoD;
      label.oneD.data = item.oneDData.value_or("");
      label.twoD.data = item.twoDData.value_or("");
      if (!layout) {
        layout = combinedLabel(label);
        labels.push_back(*layout);
        continue;
      }
      NativeLabel next = *layout;
      next.fields[0].data = symbolData(label.twoD, layout->fields[0].commands);
      next.fields[1].data = symbolData(label.oneD, layout->fields[1].commands);
      labels.push_back(std::move(next));
    }
  } else {
    const bool twoD = batch->twoD.has_value();
    const EncodeConfig& reference = twoD ? *batch->twoD : *batch->oneD;
    // Every label has the first one's layout; only the data of its fields is sent again.
    std::optional<NativeLabel> layout;
    for (const BatchItem& item : batch->items) {
      EncodeConfig config = reference;
      config.data = (twoD ? item.twoDData : item.oneDData).value_or("");
      const LabelCaption caption = LabelCaption::hri(config.shownText(), item.number);
      if (!layout) {
        layout = singleLabel(config, caption);
        labels.push_back(*layout);
        continue;
      }
      NativeLabel label = *layout;
      label.fields[0].data = symbolData(config, layout->fields[0].commands);
      if (label.fields.size() > 1) label.fields[1].data = fieldData(caption.text());
      labels.push_back(std::move(label));
    }
  }
  return runText(labels);
}

}  // namespace kelm::zpl
