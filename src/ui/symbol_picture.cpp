/*
 * Turns an encode configuration into a drawable symbol. The constructor encodes once and fits the
 * encoder's layout into the box, or keeps the encoder's error as a wrapped text block, and paint()
 * replays whichever it kept. size() and paint() both check for the error block first, so a failed
 * symbol reports and draws only its message. A logo overlay may be set after construction and is
 * drawn last, over the bars. captionBlock() and withAiBreaks() prepare caption text so that GS1
 * strings wrap between their AIs.
 */
#include "ui/symbol_picture.h"

#include <QRegularExpression>
#include <algorithm>

#include "symbols/barcode_factory.h"
#include "symbols/encoder_error.h"

namespace kelm {
namespace {

const QColor kErrorInk(0xCC, 0x00, 0x00);
constexpr double kCaptionPixels = 12;
constexpr double kErrorPixels = 15;

// Human-readable digits are sized to 90% of the text element's height so their glyphs stay inside
// their box; the floor of 1 keeps a tiny height from asking for a zero pixel size.
QFont hriFont(double height) {
  QFont font("monospace");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(std::max(1, static_cast<int>(height * 0.9)));
  return font;
}

}  // namespace

SymbolPicture::SymbolPicture(const EncodeConfig& config, QSizeF box, bool humanReadable,
                             const QPaintDevice* device)
    : box_(box), errorWidth_(std::min(kErrorWidth, box.width())) {
  // An EncoderError from building or encoding leaves origin_ and layout_ empty and switches the
  // picture into its error form.
  try {
    const BarcodeEncoder encoder =
        BarcodeFactory::build(config.symbology, config.ecLevel, config.gs1);
    const EncodedSymbol symbol = encoder.encode(config.data);
    const int modules = symbol.moduleCount();
    const int quiet = quietZoneModules(config.symbology);
    if (is2D(config.symbology)) {
      // The quiet zone stays inside the box: with 21 modules and a quiet zone of 4 on each side,
      // the symbol takes 21/29 of the shorter side, and origin_ centres that square.
      const double side = std::min(box.width(), box.height()) * modules / (modules + 2.0 * quiet);
      origin_ = QPointF((box.width() - side) / 2, (box.height() - side) / 2);
      layout_ = encoder.layout(symbol, side, side);
    } else {
      // The box width covers the modules plus both quiet zones: 95 modules with 9 quiet modules a
      // side in a 226-pixel box give 2 pixels a module.
      const double module = box.width() / (modules + 2.0 * quiet);
      std::optional<TextRequest> text;
      if (humanReadable) {
        text = TextRequest{kHriFontHeight, kHriPadding};
        textBand_ = kHriFontHeight + kHriPadding;
      }
      // Retail symbols set their outer digits beside the guards, in the quiet zone.
      double left = 0, right = 0;
      if (text && config.symbology == Symbology::ean13) left = kHriFontHeight;
      if (text && config.symbology == Symbology::upcA) left = right = kHriFontHeight;
      // The encoder's box is widened by the digit columns, so it starts `left` before the first
      // bar and the bars stay at the quiet zone's inner edge.
      origin_ = QPointF(quiet * module - left, 0);
      layout_ =
          encoder.layout(symbol, modules * module + left + right, box.height() + textBand_, text);
    }
  } catch (const EncoderError& e) {
    error_ = QString::fromStdString(e.what());
    // Wrapped at errorWidth_, which is the box width when that is narrower than 240, at 12 pixels.
    errorText_ = std::make_shared<TextBlock>(std::vector<StyledSpan>{{*error_, false}},
                                             "sans-serif", kErrorPixels * 0.8, errorWidth_,
                                             TextAlign::center, std::nullopt, device);
  }
}

void SymbolPicture::setLogoOverlay(double side, QPixmap logo) {
  logoSide_ = side;
  logo_ = std::move(logo);
}

QSizeF SymbolPicture::size() const {
  if (errorText_) return {errorWidth_, errorText_->height()};
  return {box_.width(), box_.height() + textBand_};
}

void SymbolPicture::paint(QPainter& painter, QPointF topLeft) const {
  // The error form is centred within errorWidth_, and no bars are drawn for a failed symbol.
  if (errorText_) {
    errorText_->paint(painter, topLeft + QPointF((errorWidth_ - errorText_->width()) / 2, 0),
                      kErrorInk);
    return;
  }
  const QPointF at = topLeft + origin_;
  // save() and restore() keep the pen, brush, font and render hints set here from leaking into the
  // caller's painter.
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // Bar coordinates are relative to the encoder's box, so each is offset by origin_; white bars
  // are left unpainted.
  for (const BarElement& bar : layout_.bars) {
    if (bar.black)
      painter.drawRect(QRectF(at.x() + bar.left, at.y() + bar.top, bar.width, bar.height));
  }
  painter.setPen(Qt::black);
  for (const TextElement& text : layout_.texts) {
    painter.setFont(hriFont(text.height));
    const Qt::Alignment align = text.align == TextAlign::left    ? Qt::AlignLeft
                                : text.align == TextAlign::right ? Qt::AlignRight
                                                                 : Qt::AlignHCenter;
    painter.drawText(QRectF(at.x() + text.left, at.y() + text.top, text.width, text.height),
                     align | Qt::AlignBottom, QString::fromStdString(text.text));
  }
  // The overlay centres on the box without textBand_, and its white square is 3 pixels wider than
  // the logo's side on each side.
  if (logoSide_ > 0) {
    const QPointF centre = topLeft + QPointF(box_.width() / 2, box_.height() / 2);
    const double square = logoSide_ + 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(centre.x() - square / 2, centre.y() - square / 2, square, square));
    if (!logo_.isNull()) {
      // Fitted inside the side, keeping its proportions, never enlarged.
      QSizeF shown = QSizeF(logo_.size()) / logo_.devicePixelRatio();
      if (shown.width() > logoSide_ || shown.height() > logoSide_)
        shown.scale(logoSide_, logoSide_, Qt::KeepAspectRatio);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawPixmap(QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown),
                         logo_, QRectF(logo_.rect()));
    }
  }
  painter.restore();
}

std::shared_ptr<const TextBlock> captionBlock(const LabelCaption& caption, double maxWidth,
                                              const QPaintDevice* device) {
  std::vector<StyledSpan> spans;
  // An empty part adds no span, so a caption with no plain part is all bold tail; lines are 1.3
  // times the 12-pixel size.
  if (!caption.plain.empty())
    spans.push_back({withAiBreaks(QString::fromStdString(caption.plain)), false});
  if (!caption.boldTail.empty()) spans.push_back({QString::fromStdString(caption.boldTail), true});
  return std::make_shared<TextBlock>(spans, "monospace", kCaptionPixels, maxWidth,
                                     TextAlign::center, 1.3, device);
}

QString withAiBreaks(const QString& text) {
  // "(21)" in an element string, "/21/" in a Digital Link path, "?" and "&" before its attributes.
  static const QRegularExpression aiStart(QStringLiteral(R"((?<=.)(\(\d{2,4}\)|/\d{2,4}/|[?&]\d{2,4}=))"));
  // After each ":" of an EPC URI ("urn:epc:id:sgtin:"), not the one of "https://".
  static const QRegularExpression uriPart(QStringLiteral(R"((:)(?=[^/]))"));
  QString result = text;
  // The lookbehind needs a character before the AI, so a string opening with "(01)" gets no break
  // in front: "(01)123(21)AB" becomes "(01)123", a zero-width space, then "(21)AB".
  result.replace(aiStart, QString(QChar(0x200B)) + QStringLiteral("\\1"));
  result.replace(uriPart, QStringLiteral("\\1") + QString(QChar(0x200B)));
  return result;
}

}  // namespace kelm
