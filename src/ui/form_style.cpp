/*
 * Derives the form's fonts and colours from a given font or palette rather than from fixed values.
 * Private helpers judge darkness from the window colour, blend two colours channel by channel, and
 * scale a font in whatever unit it is sized in; the public functions combine them.
 */
#include "ui/form_style.h"

#include <QLabel>

namespace kelm::form_style {
namespace {

bool isDark(const QPalette& palette) {
  // Lightness runs from 0 to 255, so below 128 means the window background is in the darker half.
  return palette.color(QPalette::Window).lightness() < 128;
}

QColor mixed(const QColor& a, const QColor& b, double shareOfA) {
  // A straight blend in RGB: black text on a white window at 0.2 gives 0.2·0 + 0.8·1, a grey of
  // 0.8.
  const double shareOfB = 1.0 - shareOfA;
  return QColor::fromRgbF(static_cast<float>(a.redF() * shareOfA + b.redF() * shareOfB),
                          static_cast<float>(a.greenF() * shareOfA + b.greenF() * shareOfB),
                          static_cast<float>(a.blueF() * shareOfA + b.blueF() * shareOfB));
}

QFont scaled(const QFont& base, double factor) {
  QFont font = base;
  // A font sized in pixels reports a point size of -1, so its pixel size is scaled and rounded
  // instead: 13 px at 0.85 becomes 11 px.
  if (base.pointSizeF() > 0) {
    font.setPointSizeF(base.pointSizeF() * factor);
  } else {
    font.setPixelSize(qRound(base.pixelSize() * factor));
  }
  return font;
}

}  // namespace

QFont headlineFont(const QFont& base) {
  QFont font = scaled(base, 1.15);
  font.setWeight(QFont::DemiBold);
  return font;
}

QFont smallCaptionFont(const QFont& base) {
  return scaled(base, 0.85);
}

QColor dividerColor(const QPalette& palette) {
  return mixed(palette.color(QPalette::WindowText), palette.color(QPalette::Window), 0.2);
}

QColor errorColor(const QPalette& palette) {
  return isDark(palette) ? QColor(255, 69, 58) : QColor(215, 0, 21);
}

void makeSecondaryCaption(QLabel* label) {
  label->setFont(smallCaptionFont(label->font()));
  // A role rather than a fixed colour, so the text follows a change of appearance.
  label->setForegroundRole(QPalette::PlaceholderText);
  label->setWordWrap(true);
}

}  // namespace kelm::form_style
