// A symbol as the preview draws it: the encoder's bars laid out in a box of logical pixels, the
// quiet zone kept inside the box so that the box stands for the symbol's outer printed size and
// the on-screen rulers read true. An encoder's refusal replaces the symbol with its message in
// red, wrapped within the box's width (240 at most). Built once per preview rebuild, painted as
// often as needed.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "models/caption.h"
#include "models/encode_config.h"
#include "ui/text_block.h"
#include "symbols/barcode_elements.h"

namespace kelm {

class SymbolPicture {
 public:
  static constexpr double kErrorWidth = 240;
  static constexpr double kHriFontHeight = 13;
  static constexpr double kHriPadding = 5;

  // `box` is the symbol's outer size on screen. A 1D symbol with `humanReadable` adds the
  // encoder's text line below the bars, which fill the box's height.
  SymbolPicture(const EncodeConfig& config, QSizeF box, bool humanReadable,
                const QPaintDevice* device);

  // Over the centre of a 2D symbol: a white square of `side` + 6 and the logo fitted in `side`.
  void setLogoOverlay(double side, QPixmap logo);

  QSizeF size() const;
  const std::optional<QString>& error() const { return error_; }
  double logoSide() const { return logoSide_; }
  void paint(QPainter& painter, QPointF topLeft) const;

 private:
  QSizeF box_;
  double errorWidth_ = kErrorWidth;
  QPointF origin_;  // where the encoder's box starts inside ours
  BarcodeLayout layout_;
  double textBand_ = 0;
  std::optional<QString> error_;
  std::shared_ptr<const TextBlock> errorText_;
  double logoSide_ = 0;
  QPixmap logo_;
};

// A caption line: `plain` and, when set, the bold tail, in monospace, centred and wrapped
// within `maxWidth`. A GS1 caption breaks between its AIs ("(01)…" and "(21)…", "/01/…" and
// "/21/…" in a Digital Link), never inside one, where a line has room for a whole AI.
std::shared_ptr<const TextBlock> captionBlock(const LabelCaption& caption, double maxWidth,
                                              const QPaintDevice* device);
// `text` with a break opportunity before each AI of an element string or a Digital Link and
// before a link's query attributes.
QString withAiBreaks(const QString& text);
inline const QColor kCaptionInk(0x1C, 0x1C, 0x1E);

}  // namespace kelm
