/*
 * Supplies toolbar icons, preferring the icon theme's named icon and otherwise painting one from
 * simple vector shapes. themeName() maps each icon to a theme name, and drawn() paints the
 * fallback at a requested size in the palette's window-text colour as read at the moment of the
 * call.
 */
#include "ui/toolbar_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace kelm {
namespace {

// The empty string after the switch is reached only for a value outside the enum.
const char* themeName(ToolbarIcon icon) {
  switch (icon) {
    case ToolbarIcon::folder:
      return "document-open";
    case ToolbarIcon::floppy:
      return "document-save";
    case ToolbarIcon::photo:
      return "insert-image";
    case ToolbarIcon::clipboard:
      return "edit-copy";
    case ToolbarIcon::filledPhoto:
      return "image-x-generic";
    case ToolbarIcon::textDocument:
      return "text-x-generic";
    case ToolbarIcon::richDocument:
      return "application-pdf";
    case ToolbarIcon::info:
      return "help-about";
  }
  return "";
}

void document(QPainter& p, bool rich) {
  p.drawPolygon(QPolygonF({{4, 2}, {12, 2}, {16, 6}, {16, 18}, {4, 18}}));
  // The plain page gets lines at y 8, 11 and 14; the rich one gets lines at 8, 10, 12 and 14, with
  // the first ending at x 10, so the two stay apart at small sizes.
  for (int y = 8; y <= 15; y += rich ? 2 : 3)
    p.drawLine(QPointF(6.5, y), QPointF(rich && y == 8 ? 10 : 13.5, y));
}

void photo(QPainter& p, bool filled, const QColor& ink) {
  const QRectF frame(2, 4, 16, 12);
  // The filled variant paints the frame solid in ink, then draws the landscape and sun in the
  // window colour so they show as cut-outs.
  if (filled) {
    p.setBrush(ink);
    p.drawRoundedRect(frame, 2, 2);
    p.setPen(QPen(QGuiApplication::palette().color(QPalette::Window), 1.4));
    p.setBrush(Qt::NoBrush);
  } else {
    p.drawRoundedRect(frame, 2, 2);
  }
  p.drawPolyline(QPolygonF({{4, 14}, {8, 9.5}, {11, 12.5}, {13, 10.5}, {16, 14}}));
  p.drawEllipse(QPointF(13.5, 7.5), 1.2, 1.2);
}

QPixmap drawn(ToolbarIcon icon, int size) {
  const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Every shape is given in a 20 by 20 space, and scaling by size/20 maps it to each pixmap size
  // from 16 to 48 alike.
  p.scale(size / 20.0, size / 20.0);
  p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  switch (icon) {
    case ToolbarIcon::folder:
      p.drawPolygon(QPolygonF({{2, 5}, {7, 5}, {9, 7}, {18, 7}, {18, 16}, {2, 16}}));
      break;
    case ToolbarIcon::floppy:
      p.drawRoundedRect(QRectF(3, 3, 14, 14), 1.5, 1.5);
      p.drawRect(QRectF(6, 3, 8, 4.5));
      p.drawRect(QRectF(5.5, 11, 9, 6));
      break;
    case ToolbarIcon::photo:
      photo(p, false, ink);
      break;
    case ToolbarIcon::filledPhoto:
      photo(p, true, ink);
      break;
    case ToolbarIcon::clipboard:
      p.drawRoundedRect(QRectF(4, 4, 12, 14), 1.5, 1.5);
      p.drawRoundedRect(QRectF(7, 2, 6, 4), 1, 1);
      break;
    case ToolbarIcon::textDocument:
      document(p, false);
      break;
    case ToolbarIcon::richDocument:
      document(p, true);
      break;
    case ToolbarIcon::info:
      p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
      p.drawLine(QPointF(10, 9), QPointF(10, 14));
      p.drawPoint(QPointF(10, 6.3));
      break;
  }
  return pixmap;
}

}  // namespace

QIcon toolbarIcon(ToolbarIcon icon) {
  if (QIcon::hasThemeIcon(themeName(icon))) return QIcon::fromTheme(themeName(icon));
  QIcon drawnIcon;
  // Several exact sizes let QIcon choose a pixmap that needs no rescaling at common toolbar sizes.
  for (int size : {16, 20, 24, 32, 40, 48})
    drawnIcon.addPixmap(drawn(icon, size));
  return drawnIcon;
}

}  // namespace kelm
