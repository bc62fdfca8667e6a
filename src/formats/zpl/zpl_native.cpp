#include "formats/zpl/zpl_native.h"

#include "formats/zpl/zpl_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "encoders/gs1/element_string.h"
#include "formats/zpl/code128_values.h"
#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_label.h"
#include "labels/serial_run.h"
#include "models/gs1_text.h"
#include "render/caption_metrics.h"
#include "render/dots/dot_band.h"
#include "render/dots/dot_text.h"
#include "render/dots/mono_font.h"
#include "models/utf.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"
#include "state/derived_values.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/qr_capacity.h"

namespace kelm::zpl {
namespace {


// The stored format of a serialized run on the printer's RAM drive.
constexpr std::string_view kRunFormat = "R:KELMRUN.ZPL";

std::string num(std::int64_t v) {
  return std::to_string(v);
}

std::int64_t roundDots(double dots) {
  return static_cast<std::int64_t>(std::floor(dots + 0.5));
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

// The printer's resident scalable font (^A0) is sure to have printable ASCII and Latin-1 only.
bool residentFontShows(char32_t c) {
  return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
}

// The first character of line i that the resident font may lack, as the caption shows it.
std::optional<char32_t> beyondResidentFont(const CaptionLayout& layout, std::size_t i) {
  for (const CaptionLayout::Character& c : layout.characters(i)) {
    const char32_t shown = CaptionLayout::shown(layout.text()[c.index]);
    if (!residentFontShows(shown)) return shown;
  }
  return std::nullopt;
}

std::optional<char32_t> beyondResidentFont(const CaptionLayout& layout) {
  for (std::size_t i = 0; i < layout.lineCount(); ++i) {
    if (const auto c = beyondResidentFont(layout, i)) return c;
  }
  return std::nullopt;
}

// Line i of `caption` as the PNG prints it, dot for dot: a graphic field of the print faces'
// glyphs over the line's rows of the label.
NativeField graphicCaptionLine(const CaptionedLabelDots& label, const LabelCaption& caption,
                               std::size_t i, const std::shared_ptr<const MonoFont>& font) {
  const CaptionBox& box = label.box;
  const auto rowOf = [&](std::size_t line) {
    return std::min<std::int64_t>(
        label.height,
        label.captionTop + roundDots(static_cast<double>(line) * box.lineHeight()));
  };
  const std::int64_t top = rowOf(i);
  const std::int64_t rows = (i + 1 == box.layout.lineCount() ? label.height : rowOf(i + 1)) - top;
  const DotText text(font, caption.plain, caption.boldTail, box.fontSize, box.wrapWidth,
                     TextAlign::center, CaptionMetrics::kLineHeight);
  DotBand band(static_cast<int>(label.width), static_cast<int>(rows));
  band.reset(static_cast<int>(top), static_cast<int>(rows));
  text.paint(band, label.blockLeft(), static_cast<double>(label.captionTop));
  MonoBitmap bitmap = MonoBitmap::blank(static_cast<int>(label.width), static_cast<int>(rows));
  for (int y = 0; y < bitmap.height; ++y)
    std::copy_n(band.row(static_cast<int>(top) + y), bitmap.bytesPerRow(), bitmap.row(y));
  Deflater deflater;
  return {inkField(bitmap, deflater, inkBox(bitmap), top), ""};
}

// The caption as every format lays it out, one field a line: the printer's font is not the
// print face, so each line stands centred in the caption block at the line's own place, and
// breaks where the PNG's breaks. A line with a character the resident font may lack (Greek,
// Han, an emoji) is sent as the PNG's dots instead, never left to print as empty boxes.
std::vector<NativeField> captionFields(const CaptionedLabelDots& label,
                                       const LabelCaption& caption) {
  std::vector<NativeField> fields;
  const CaptionBox& box = label.box;
  if (box.layout.empty()) return fields;
  const std::int64_t font = std::max<std::int64_t>(1, roundDots(box.fontSize));
  const std::int64_t x = roundDots(label.blockLeft());
  const std::int64_t width = std::max<std::int64_t>(1, roundDots(std::ceil(box.blockWidth)));
  std::shared_ptr<const MonoFont> faces;
  for (std::size_t i = 0; i < box.layout.lineCount(); ++i) {
    if (beyondResidentFont(box.layout, i)) {
      if (!faces) faces = MonoFont::open();
      fields.push_back(graphicCaptionLine(label, caption, i, faces));
      continue;
    }
    const std::int64_t y =
        label.captionTop + roundDots(static_cast<double>(i) * box.lineHeight() +
                                     (box.lineHeight() - static_cast<double>(font)) / 2);
    std::string text;
    text = utf::fromUtf32(box.layout.line(i));
    fields.push_back({"^FO" + num(x) + "," + num(y) + "^A0N," + num(font) + ",0^FB" + num(width) +
                          ",1,0,C,0",
                      fieldData(text)});
  }
  return fields;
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
  const CaptionedLabelDots captioned =
      CaptionedLabelDots::of(caption, symbol.width, symbol.height, config.dpi);
  NativeLabel label{captioned.width, captioned.height,
                    {symbolField(config, captioned.symbolLeft, 0)}};
  for (NativeField& field : captionFields(captioned, caption))
    label.fields.push_back(std::move(field));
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

// A run's stored format: the fields' commands of `layout`, each field a numbered slot.
std::string formatText(const NativeLabel& layout) {
  checkLabelSize(layout.width, layout.height);
  std::string zpl = "^XA^DF" + std::string(kRunFormat) + "^FS\n^PW" + num(layout.width) + "^LL" +
                    num(layout.height) + "^LH0,0^CI28\n";
  for (std::size_t i = 0; i < layout.fields.size(); ++i)
    zpl += layout.fields[i].commands + "^FN" + num(static_cast<std::int64_t>(i + 1)) + "^FS\n";
  return zpl + labelEnd();
}

// One label recalling the stored format with the data of its fields.
void appendRecall(std::string& zpl, const std::vector<std::string>& data) {
  zpl += "^XA^XF";
  zpl += kRunFormat;
  zpl += "^FS";
  for (std::size_t i = 0; i < data.size(); ++i) {
    zpl += "^FN";
    zpl += num(static_cast<std::int64_t>(i + 1));
    zpl += data[i];
  }
  zpl += labelEnd();
}

// Labels are handed to the sink in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = 1 << 16;

// A run's caption lines are sent as text field data into the stored format: in the resident font.
void requireResidentFont(const CaptionedLabelDots& label) {
  if (const auto c = beyondResidentFont(label.box.layout)) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*c));
    throw ZplError("a native run's captions are sent as text in the printer's font, which may "
                   "lack " + std::string(name) + " (use zpl.mode=graphic)");
  }
}

// A serialized run: the stored format laid out for the run's reference item (the one its cells
// are sized for), then one recall an item, made and sent as the run goes.
bool writeRun(const AppSettings& settings, ZplSink& sink) {
  std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  const SerialRun* run = std::get_if<SerialRun>(&made);
  if (run == nullptr || run->size() == 0) return false;
  const Batch& layout = run->layout();
  const BatchItem reference = run->batch(run->referenceItem(), run->referenceItem() + 1).items.at(0);
  const bool combined = settings.mode == AppMode::comboSerial;
  std::optional<CombinedLabel> base;
  NativeLabel format;
  // Every label has the reference item's size and symbol field; only the symbol's data and the
  // caption's lines are sent again.
  const std::shared_ptr<const MonoFont> font = MonoFont::open();
  DotSize symbolSize;
  if (combined) {
    base = combinedLabelFor(settings.copyWith({.mode = AppMode::combo}));
    if (!base || !layout.oneD || !layout.twoD) return false;
    base->oneD = *layout.oneD;
    base->twoD = *layout.twoD;
    CombinedLabel label = *base;
    label.oneD.data = reference.oneDData.value_or("");
    label.twoD.data = reference.twoDData.value_or("");
    format = combinedLabel(label);
  } else {
    const std::optional<EncodeConfig>& symbol = layout.twoD ? layout.twoD : layout.oneD;
    if (!symbol) return false;
    EncodeConfig config = *symbol;
    config.data = (layout.twoD ? reference.twoDData : reference.oneDData).value_or("");
    const LabelCaption caption = LabelCaption::hri(config.shownText(), reference.number);
    font->requireShowable(caption.text());
    symbolSize = drawnDots(config);
    requireResidentFont(
        CaptionedLabelDots::of(caption, symbolSize.width, symbolSize.height, config.dpi));
    format = singleLabel(config, caption);
  }
  sink.write(formatText(format), 0);
  std::string piece;
  std::vector<std::string> data(format.fields.size());
  std::size_t done = 0;
  run->forEach(0, run->size(), [&](std::size_t, const BatchItem& item) {
    if (combined) {
      EncodeConfig twoD = base->twoD;
      EncodeConfig oneD = base->oneD;
      twoD.data = item.twoDData.value_or("");
      oneD.data = item.oneDData.value_or("");
      data[0] = symbolData(twoD, format.fields[0].commands);
      data[1] = symbolData(oneD, format.fields[1].commands);
    } else {
      EncodeConfig config = layout.twoD ? *layout.twoD : *layout.oneD;
      config.data = (layout.twoD ? item.twoDData : item.oneDData).value_or("");
      data[0] = symbolData(config, format.fields[0].commands);
      const LabelCaption caption = LabelCaption::hri(config.shownText(), item.number);
      font->requireShowable(caption.text());
      const CaptionedLabelDots captioned =
          CaptionedLabelDots::of(caption, symbolSize.width, symbolSize.height, config.dpi);
      requireResidentFont(captioned);
      const std::vector<NativeField> lines = captionFields(captioned, caption);
      // The stored format's fields are the run's template: a caption that breaks into other
      // lines cannot be sent in them.
      if (lines.size() + 1 != data.size()) {
        throw ZplError("item " + item.number + "'s caption takes " +
                       std::to_string(lines.size()) + " lines where item " + reference.number +
                       "'s takes " + std::to_string(data.size() - 1));
      }
      for (std::size_t i = 0; i < lines.size(); ++i) data[i + 1] = lines[i].data;
    }
    appendRecall(piece, data);
    ++done;
    if (piece.size() >= kPieceBytes) {
      sink.write(piece, done);
      piece.clear();
    }
  });
  if (!piece.empty()) sink.write(piece, done);
  return true;
}

bool writeNativeLabels(const AppSettings& settings, ZplSink& sink) {
  if (settings.mode == AppMode::combo) {
    const auto label = combinedLabelFor(settings);
    if (!label) return false;
    sink.write(combinedLabel(*label).text(), 1);
    return true;
  }
  if (!isSerial(settings.mode)) {
    if (!settings.data.resolve().isOk()) return false;
    const EncodeConfig config = settings.singleConfig();
    // Printable ASCII is in the monospaced face, and ^A0 prints it: the faces are opened only
    // for a caption that may need them.
    const std::string shown = config.shownText();
    const bool plainAscii = std::all_of(shown.begin(), shown.end(),
                                        [](char c) { return c >= 0x20 && c < 0x7F; });
    if (!plainAscii) MonoFont::open()->requireShowable(shown);
    sink.write(singleLabel(config, LabelCaption::hri(config.shownText())).text(), 1);
    return true;
  }
  return writeRun(settings, sink);
}

}  // namespace

bool writeNativeZpl(const AppSettings& settings, ZplSink& sink) {
  dotsPerMm(settings.dpi);
  if (const auto refusal = nativeRefusal(settings)) throw ZplError(*refusal);
  const PrinterControl control = PrinterControl::of(settings);
  if (const auto refusal = controlRefusal(control)) throw ZplError(*refusal);
  if (!control.writesAnything()) return writeNativeLabels(settings, sink);
  ControlledSink controlled(sink, control);
  return writeNativeLabels(settings, controlled);
}

std::optional<std::string> nativeZpl(const AppSettings& settings) {
  StringSink sink;
  if (!writeNativeZpl(settings, sink)) return std::nullopt;
  return std::move(sink.text());
}

}  // namespace kelm::zpl
