/*
 * Small shared appearance helpers: detecting a dark palette, choosing a matching colour set,
 * building fonts, colouring text, and the Card widget, which paints a rounded white panel with a
 * soft shadow inside its own margins.
 */
#include "ui/ui_helpers.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace kelm {

// Dark means the window background is less light than its text, judged from the application
// palette alone.
bool isDarkAppearance() {
  const QPalette palette = QGuiApplication::palette();
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

SystemColours systemColours() {
  if (isDarkAppearance()) {
    return {QColor(0x30, 0xD1, 0x58), QColor(0xFF, 0x45, 0x3A), QColor(0xFF, 0x9F, 0x0A),
            QColor(152, 152, 157)};
  }
  return {QColor(0x34, 0xC7, 0x59), QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0x95, 0x00),
          QColor(142, 142, 147)};
}

QFont monospaceFont(double pointSize) {
  QFont font("monospace");
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(pointSize);
  return font;
}

QFont textFont(double pointSize, int weight) {
  QFont font;
  font.setPointSizeF(pointSize);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

QString qs(const std::string& text) {
  return QString::fromStdString(text);
}

// Both WindowText and Text are set, so labels and editable widgets alike take the colour.
void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void setSecondaryColour(QLabel* label) {
  setTextColour(label, systemColours().secondary);
}

Card::Card(QWidget* parent) : QWidget(parent) {
  // The margins reserve the shadow band plus padding, so child layouts never cover the shadow
  // painted there.
  const int margin = kShadow + kPadding;
  setContentsMargins(margin, margin, margin, margin);
}

void Card::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
  // A blurred shadow of colour 0x22000000 approximated by rings of falling opacity.
  for (int ring = kShadow; ring >= 1; --ring) {
    // Rings run from outermost to innermost, each painted over the last; with kShadow 4, ring 1
    // gets share 0.8 and alpha 7, and ring 4 gets share 0.2 and alpha 0, so the shadow darkens
    // toward the card.
    const double share = 1.0 - static_cast<double>(ring) / (kShadow + 1);
    painter.setBrush(QColor(0, 0, 0, static_cast<int>(0x22 * share * share / 3)));
    painter.drawRoundedRect(card.adjusted(-ring, -ring, ring, ring), kRadius + ring,
                            kRadius + ring);
  }
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(card, kRadius, kRadius);
}

}  // namespace kelm
