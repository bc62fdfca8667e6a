// The central preview: the print itself, live. The single code or combined label exactly as the
// PNG holds it, rulers included, or the serialized sheet as the sheet PDF's pages, one at a time
// with the page's number and buttons to the previous and next. Drawn by the printer's own
// painter on a thread of its own; a drawing made stale by a newer edit is dropped. It follows
// the settings and never changes them.
//
// By default ("Fit") the print is shrunk to the pane (or magnified by whole pixels a dot where
// the pane has room); at a true scale it is shown at its printed size times a zoom, in logical
// pixels a printed millimetre, so at 100 % a ruler held against the screen reads the printed size.
#pragma once

#include <functional>

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "state/app_state.h"
#include "state/reactive.h"
#include "ui/preview_raster.h"

class QLabel;
class QGridLayout;
class QScrollArea;
class QToolButton;

namespace kelm {

class PreviewWorker;
class PrintView;

class PreviewPane : public QWidget {
 public:
  enum class View { message, single, combined, batch };

  explicit PreviewPane(AppState& state, QWidget* parent = nullptr);
  ~PreviewPane() override;

  // Asks for the print of the current settings; the pane shows it when it is drawn.
  void rebuild();

  // Told the scan line of each print shown (empty when there is none: a sheet, a refusal).
  void setScanLineListener(std::function<void(const QString&)> listener) { scanLineListener_ = std::move(listener); }

  // Logical pixels a printed millimetre, or none for Fit.
  void setTrueScale(std::optional<double> pxPerMm);
  std::optional<double> trueScale() const { return trueScale_; }
  // The scale the print is shown at, in logical pixels a printed millimetre; 0 when nothing is
  // drawn at a size.
  double shownPxPerMm() const;

  View view() const { return view_; }
  // The message, when the view is one; `messageIsError` when it is a refusal in red.
  QString message() const { return message_; }
  bool messageIsError() const { return messageIsError_; }

  // The print shown: one pixel a printer dot (1-bit, a set bit black), null while none is.
  const QImage& printDots() const;
  // The resolution it is printed at.
  double printDpi() const { return shown_.dpi; }
  // The sheet page shown (from 0) and the sheet's pages; one page for a single print.
  std::int64_t page() const { return shown_.page; }
  std::int64_t pageCount() const { return shown_.pages; }
  // Shows page `page` (from 0) of the sheet, once drawn.
  void showPage(std::int64_t page);
  // Whether what is shown is drawn from the latest settings, zoom and page.
  bool isSettled() const { return shownGeneration_ == requestedGeneration_; }

  // The widget the print is painted on, and the scrolling area it stands in.
  const PrintView* printView() const { return printView_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // The sheet's page line ("Page 2 of 5") and its buttons.
  const QLabel* pageLabel() const { return pageLabel_; }
  QToolButton* previousPageButton() const { return previous_; }
  QToolButton* nextPageButton() const { return next_; }
  // How many times the print has been painted; the window's benchmark waits for it.
  int paintCount() const { return paintCount_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The room Fit fills, in device pixels.
  QSize room() const;
  PreviewFraming framing() const;
  void applyBackground();
  // Shows `text` in place of the print.
  void showMessage(const QString& text, bool error);
  // Sends the request of the current settings (or `page`) with the current framing.
  void request();
  void accept(PreviewRaster raster);
  void refreshPageBar();

  AppState& state_;
  reactive::Subscription subscription_;
  QWidget* pageBar_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QGridLayout* holderLayout_ = nullptr;
  QLabel* messageLabel_ = nullptr;
  std::function<void(const QString&)> scanLineListener_;
  PrintView* printView_ = nullptr;
  std::unique_ptr<PreviewWorker> worker_;

  View view_ = View::message;
  QString message_;
  bool messageIsError_ = false;
  std::optional<double> trueScale_;
  // What the next request draws: the settings' print or the sheet and its page.
  std::optional<AppSettings> print_;
  std::shared_ptr<const std::optional<Batch>> sheet_;
  std::int64_t page_ = 0;
  std::uint64_t requestedGeneration_ = 0;
  std::uint64_t shownGeneration_ = 0;
  PreviewRaster shown_;
  int paintCount_ = 0;
};

}  // namespace kelm
