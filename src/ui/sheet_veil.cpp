/*
 * Places modal sheets over a window. A SheetVeil child covers the window in its translucent colour
 * and follows the window's resizes through an event filter. sheetGeometry puts the sheet below any
 * docked toolbar, and execSheet keeps a veil up for the length of the modal loop.
 */
#include "ui/sheet_veil.h"

#include <QEvent>
#include <QMainWindow>
#include <QPainter>
#include <QToolBar>
#include <algorithm>

namespace kelm {
namespace {

// The bottom of the window's toolbar in the window's coordinates, 0 without one.
int toolbarBottom(const QWidget* window) {
  int bottom = 0;
  for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
    // Floating toolbars have their own window and are skipped.
    if (bar->isVisible() && bar->window() == window)
      bottom = std::max(bottom, bar->mapTo(window, QPoint(0, bar->height())).y());
  }
  return bottom;
}

}  // namespace

SheetVeil::SheetVeil(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("sheetVeil"));
  setGeometry(window->rect());
  window->installEventFilter(this);
  raise();
  show();
}

bool SheetVeil::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void SheetVeil::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor veil = palette().color(QPalette::Window);
  veil.setAlpha(170);
  painter.fillRect(rect(), veil);
}

QRect sheetGeometry(const QWidget* window, QSize size, int gap) {
  const int top = toolbarBottom(window) + gap;
  const int height = std::max(1, std::min(size.height(), window->height() - top - gap));
  const int width = std::max(1, std::min(size.width(), window->width() - 2 * gap));
  // Global coordinates are used because the sheet is a top-level dialog; a 1000 wide window and a
  // 600 wide sheet give an x of 200.
  const QPoint origin = window->mapToGlobal(QPoint((window->width() - width) / 2, top));
  return {origin, QSize(width, height)};
}

int execSheet(QDialog& sheet, QWidget* window) {
  if (window == nullptr) return sheet.exec();
  // The veil is removed when it goes out of scope after exec returns.
  const SheetVeil veil(window);
  sheet.setGeometry(sheetGeometry(window, sheet.size()));
  return sheet.exec();
}

}  // namespace kelm
