/*
 * Prints a series of label images on a Qt printer as one job, each on a page exactly its size at
 * the design's dpi. The caller's Labels function drives the loop and calls back once per image.
 * The first image sets the layout and begins the painter, later ones start new pages. A run with
 * no images never begins a job.
 */
#include "printing/page/page_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

#include "models/message_text.h"
#include "printing/print_error.h"

namespace kelm {
namespace {

// Dots become millimetres: an 812 by 406 dot image at 203 dpi gives 101.6 by 50.8 mm, asked for
// exactly rather than snapped to a named size.
QPageSize pageOf(const QImage& image, double dpi) {
  return QPageSize(QSizeF(image.width() / dpi * 25.4, image.height() / dpi * 25.4),
                   QPageSize::Millimeter, QStringLiteral("Kelm label"), QPageSize::ExactMatch);
}

}  // namespace

void PagePrinter::print(const std::string& printerName, double dpi, const std::string& title,
                        const Labels& labels) {
  const QString name = QString::fromStdString(printerName);
  if (QPrinterInfo::printerInfo(name).isNull()) {
    throw printing::PrintError("no printer is named '" + excerpt(printerName) + "'");
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(name);
  printer.setDocName(QString::fromStdString(title));
  // Full page with zero margins puts the painter's origin at the paper's corner, so the label is
  // drawn from its edge.
  printer.setFullPage(true);
  std::optional<QPainter> painter;
  labels([&](const QImage& image) {
    const QPageLayout layout(pageOf(image, dpi), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                             QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
    if (!painter) {
      if (!printer.setPageLayout(layout))
        throw printing::PrintError("the printer '" + excerpt(printerName) +
                                   "' does not take a page of the label's size");
      painter.emplace();
      if (!painter->begin(&printer))
        throw printing::PrintError("the printer '" + excerpt(printerName) +
                                   "' did not start the job");
    } else {
      printer.setPageLayout(layout);
      if (!printer.newPage())
        throw printing::PrintError("the printer '" + excerpt(printerName) +
                                   "' did not start a new page");
    }
    // One design dot is resolution ÷ dpi printer dots: the label keeps its exact size.
    const double scale = printer.resolution() / dpi;
    // Scaling without smoothing keeps each dot sharp; a 203 dpi design on a 600 dpi printer scales
    // by about 2.96.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
  });
  if (painter && !painter->end())
    throw printing::PrintError("the printer '" + excerpt(printerName) + "' did not finish the job");
}

}  // namespace kelm
