// Pages of exported PDFs rasterised by pdftoppm and cut where a symbol is known to lie, for
// zxing-cpp to read.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/scan.h"
#include "support/pdf_tools.h"

namespace kelm::test {

inline QImage rasterisedPage(const std::filesystem::path& pdf, int page, int dpi = 600) {
  const std::filesystem::path prefix = pdf.parent_path() / ("page" + std::to_string(page));
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " -singlefile -gray -png " +
                              testing::quoted(pdf) + " " + testing::quoted(prefix);
  if (testing::shell(command) != 0) return {};
  QImageReader reader(QString::fromStdString(prefix.string() + ".png"));
  // A whole page at 600 DPI is beyond the reader's default allocation limit.
  reader.setAllocationLimit(0);
  return reader.read();
}

// The part of `page` from (leftMm, topMm) that is `widthMm` × `heightMm`, on a white margin of
// 2 mm so a scanner finds the symbol's edges.
inline QImage cropMm(const QImage& page, double leftMm, double topMm, double widthMm,
                     double heightMm, int dpi = 600) {
  const auto px = [&](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
  const QImage part = page.copy(px(leftMm), px(topMm), px(widthMm), px(heightMm));
  const int margin = px(2);
  QImage padded(part.width() + 2 * margin, part.height() + 2 * margin, QImage::Format_ARGB32);
  padded.fill(Qt::white);
  QPainter(&padded).drawImage(margin, margin, part);
  return padded;
}

// Dark pixels (below mid-grey) inside the rectangle, in millimetres from the page's top-left.
inline int darkPixels(const QImage& page, double leftMm, double topMm, double widthMm,
                      double heightMm, int dpi) {
  const auto px = [&](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
  int dark = 0;
  for (int y = px(topMm); y < px(topMm + heightMm) && y < page.height(); ++y) {
    for (int x = px(leftMm); x < px(leftMm + widthMm) && x < page.width(); ++x) {
      if (qGray(page.pixel(x, y)) < 128) ++dark;
    }
  }
  return dark;
}

// The dark runs (below mid-grey) along the row `rowMm` from the page's top, between `fromMm` and
// `toMm` (millimetres from the page's left edge), as [start, end) in pixels.
inline std::vector<std::pair<int, int>> darkRuns(const QImage& page, double rowMm, double fromMm,
                                                 double toMm, int dpi) {
  const auto px = [&](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
  const int y = px(rowMm);
  std::vector<std::pair<int, int>> runs;
  int start = -1;
  for (int x = px(fromMm); x <= px(toMm) + 1 && x < page.width(); ++x) {
    const bool dark = qGray(page.pixel(x, y)) < 128;
    if (dark && start < 0) start = x;
    if (!dark && start >= 0) {
      runs.emplace_back(start, x);
      start = -1;
    }
  }
  return runs;
}

// Where a ruler's ticks cross that row: the runs' centres in millimetres from the page's left.
inline std::vector<double> darkRunCentresMm(const QImage& page, double rowMm, double fromMm,
                                            double toMm, int dpi = 600) {
  std::vector<double> centres;
  for (const auto& [start, end] : darkRuns(page, rowMm, fromMm, toMm, dpi))
    centres.push_back((start + end) / 2.0 * 25.4 / dpi);
  return centres;
}

// How wide the runs are, in millimetres: a symbol's modules.
inline std::vector<double> darkRunWidthsMm(const QImage& page, double rowMm, double fromMm,
                                           double toMm, int dpi = 600) {
  std::vector<double> widths;
  for (const auto& [start, end] : darkRuns(page, rowMm, fromMm, toMm, dpi))
    widths.push_back((end - start) * 25.4 / dpi);
  return widths;
}

}  // namespace kelm::test
