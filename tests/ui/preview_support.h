// Waits for the preview's drawing, and reads back what it shows.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>

#include "ui/preview_pane.h"
#include "ui/print_view.h"

namespace kelm::testing {

// Runs the event loop until the preview shows what its latest settings, zoom and page draw;
// false after `timeoutMs`.
inline bool settle(const PreviewPane& pane, int timeoutMs = 30000) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!pane.isSettled() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  // The raster's paint, and the layouts it moved.
  QCoreApplication::processEvents();
  return pane.isSettled();
}

// The print as the pane paints it on screen, cut to the paper.
inline QImage shownPrint(const PreviewPane& pane) {
  const PrintView* view = pane.printView();
  return const_cast<PrintView*>(view)->grab(view->printRect().toAlignedRect()).toImage();
}

}  // namespace kelm::testing
