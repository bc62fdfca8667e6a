// Sheets over the window: while one is open a translucent veil in the window's colour covers the
// whole window, toolbar included, so it reads as out of reach; the sheet stands below the toolbar,
// centred, inset from the window's sides.
#pragma once

#include <QDialog>
#include <QRect>
#include <QWidget>

namespace kelm {

class SheetVeil : public QWidget {
 public:
  // Covers `window` until destroyed.
  explicit SheetVeil(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// Where a sheet of `size` stands over `window`: centred, its top `gap` below the toolbar (the
// window's top without one), within the window's bottom edge less `gap`. Global coordinates.
QRect sheetGeometry(const QWidget* window, QSize size, int gap = 12);

// Shows `sheet` modally over `window` under a veil and returns its result.
int execSheet(QDialog& sheet, QWidget* window);

}  // namespace kelm
