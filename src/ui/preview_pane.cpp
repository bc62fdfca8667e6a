/*
 * Builds the preview widget: a page bar above a scroll area whose one grid cell holds either a
 * message label or the PrintView. On every settings change, rebuild picks a view and stores print_
 * or sheet_, then request sends a generation-numbered PreviewRequest to the PreviewWorker. Rasters
 * return through a queued call to accept, which drops any raster whose generation is not the
 * latest requested. showMessage raises the requested generation so that any drawing still in
 * flight is discarded on arrival. Resizes and true-scale changes rescale the shown raster at once
 * and request a new drawing at the new framing.
 */
#include "ui/preview_pane.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/preview_worker.h"
#include "ui/print_view.h"
#include "ui/ui_helpers.h"

namespace kelm {
namespace {

// Logical pixels of padding around the print and the message; room() and the message's width both
// subtract it.
constexpr int kPanePadding = 24;

}  // namespace

PreviewPane::PreviewPane(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  // Without auto-fill the Window colour set by applyBackground would not be painted.
  setAutoFillBackground(true);
  applyBackground();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The sheet's pages: previous, "Page 2 of 5", next.
  pageBar_ = new QWidget(this);
  auto* bar = new QHBoxLayout(pageBar_);
  bar->setContentsMargins(kPanePadding, 10, kPanePadding, 0);
  bar->setSpacing(8);
  previous_ = new QToolButton(pageBar_);
  previous_->setArrowType(Qt::LeftArrow);
  previous_->setToolTip("Previous page");
  previous_->setAutoRaise(true);
  pageLabel_ = new QLabel(pageBar_);
  pageLabel_->setFont(textFont(12));
  next_ = new QToolButton(pageBar_);
  next_->setArrowType(Qt::RightArrow);
  next_->setToolTip("Next page");
  next_->setAutoRaise(true);
  bar->addStretch(1);
  bar->addWidget(previous_);
  bar->addWidget(pageLabel_);
  bar->addWidget(next_);
  bar->addStretch(1);
  connect(previous_, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
  pageBar_->hide();
  outer->addWidget(pageBar_);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  // The viewport and holder do not fill, so the pane's desk colour shows through around the print.
  scroll_->viewport()->setAutoFillBackground(false);
  auto* holder = new QWidget(scroll_);
  holder->setAutoFillBackground(false);
  holderLayout_ = new QGridLayout(holder);
  holderLayout_->setContentsMargins(kPanePadding, kPanePadding, kPanePadding, kPanePadding);
  messageLabel_ = new QLabel(holder);
  messageLabel_->setFont(textFont(15));
  messageLabel_->setWordWrap(true);
  messageLabel_->setAlignment(Qt::AlignCenter);
  messageLabel_->hide();
  // PrintView increments paintCount_ through this pointer on every paint, which is what
  // paintCount() reports.
  printView_ = new PrintView(&paintCount_, holder);
  printView_->hide();
  // The label and the view share cell (0,0); showMessage and accept each hide one and show the
  // other.
  holderLayout_->addWidget(messageLabel_, 0, 0, Qt::AlignCenter);
  holderLayout_->addWidget(printView_, 0, 0, Qt::AlignCenter);
  scroll_->setWidget(holder);
  outer->addWidget(scroll_, 1);

  // Rasters come back on the worker's thread and are shown on this one; one that arrives after
  // the pane is gone is dropped with its context.
  worker_ = std::make_unique<PreviewWorker>([this](PreviewRaster raster) {
    QMetaObject::invokeMethod(
        this, [this, raster = std::move(raster)]() mutable { accept(std::move(raster)); },
        Qt::QueuedConnection);
  });

  // Each change of the controller's settings rebuilds the request; the call below draws the
  // settings as they stand at construction.
  subscription_ = state_.appControllerProvider.observe([this] { rebuild(); });
  rebuild();
}

// The worker stops before the widgets it delivers to go.
PreviewPane::~PreviewPane() {
  worker_.reset();
}

// The pane stands for the desk the printed sheet lies on: a light grey in the light appearance, a
// dark one in the dark, with the white paper on it either way.
void PreviewPane::applyBackground() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window,
                   isDarkAppearance() ? QColor(0x26, 0x26, 0x28) : QColor(0xF2, 0xF2, 0xF4));
  setPalette(palette);
}

void PreviewPane::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ApplicationPaletteChange) {
    applyBackground();
    // Re-running showMessage recomputes the grey or red for the new appearance.
    if (view_ == View::message) showMessage(message_, messageIsError_);
  }
}

const QImage& PreviewPane::printDots() const {
  return shown_.dots;
}

double PreviewPane::shownPxPerMm() const {
  // Answers 0 when nothing is drawn, when a message is shown, or when dpi is zero, negative or
  // NaN, since NaN fails the comparison.
  if (shown_.dots.isNull() || view_ == View::message || !(shown_.dpi > 0)) return 0;
  // Device pixels per dot times dots per mm, back to logical pixels: scale 2 at 300 dpi with ratio
  // 2 gives 2 × 300 / 25.4 / 2 ≈ 11.8.
  return printView_->scale() * shown_.dpi / 25.4 / devicePixelRatioF();
}

QSize PreviewPane::room() const {
  // Only the batch view shows the page bar, so only it gives up the bar's height.
  const int bar = view_ == View::batch ? pageBar_->sizeHint().height() : 0;
  const double ratio = devicePixelRatioF();
  // Padding and shadow on both sides, plus one pixel of slack.
  const int margin = 2 * (kPanePadding + PrintView::kShadow) + 1;
  // max(1, …) keeps the room positive in a tiny pane; the ratio turns logical pixels into the
  // device pixels the framing uses.
  return {static_cast<int>(std::max(1, width() - margin) * ratio),
          static_cast<int>(std::max(1, height() - margin - bar) * ratio)};
}

PreviewFraming PreviewPane::framing() const {
  PreviewFraming framing{.room = room()};
  // The true scale is in logical pixels, the framing's in device pixels: 4 px/mm at ratio 2
  // becomes 8.
  if (trueScale_) framing.pxPerMm = *trueScale_ * devicePixelRatioF();
  return framing;
}

void PreviewPane::setTrueScale(std::optional<double> pxPerMm) {
  // Zero, negative, infinite or NaN values fall back to Fit.
  if (pxPerMm && !(*pxPerMm > 0 && std::isfinite(*pxPerMm))) pxPerMm.reset();
  if (pxPerMm == trueScale_) return;
  trueScale_ = pxPerMm;
  // The print shown takes the new scale at once; a raster drawn for it follows.
  if (!shown_.dots.isNull()) printView_->rescale(framing().scaleFor(shown_.dots.size(), shown_.dpi));
  // In the message view print_ and sheet_ are both reset, so there is nothing to request.
  if (print_ || sheet_) request();
}

void PreviewPane::showPage(std::int64_t page) {
  if (view_ != View::batch || !sheet_) return;
  // Clamped to the pages of the raster shown: with 5 pages, 7 becomes 4; before any raster arrives
  // pages is 0 and the page becomes 0.
  page = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(shown_.pages - 1, 0));
  if (page == page_) return;
  page_ = page;
  refreshPageBar();
  request();
}

void PreviewPane::rebuild() {
  const AppSettings& settings = state_.appControllerProvider.state();
  // Read before the reset below, so a batch rebuilt as a batch keeps its page instead of going
  // back to 0.
  const bool sameSheet = view_ == View::batch && sheet_ != nullptr;
  // Both are cleared so the request carries exactly the one that the chosen mode sets.
  print_.reset();
  sheet_.reset();
  switch (settings.mode) {
    case AppMode::oneD:
    case AppMode::twoD: {
      const Resolution resolution = settings.data.resolve();
      // Unresolved data is a grey prompt rather than a red error, using the resolution's own error
      // when it has one.
      if (!resolution.isOk())
        return showMessage(qs(resolution.error.value_or("Enter data to encode")), false);
      view_ = View::single;
      print_ = settings;
      break;
    }
    case AppMode::combo:
      if (!state_.combinedLabelProvider.value())
        return showMessage("Enter a valid GTIN and serial", false);
      view_ = View::combined;
      print_ = settings;
      break;
    default: {
      // The batch is an immutable snapshot: the worker reads it while the settings move on.
      std::shared_ptr<const std::optional<Batch>> batch = state_.batchProvider.get();
      // A missing batch and an empty one are both shown as the live sheet's refusal.
      if (!*batch || (*batch)->items.empty()) {
        return showMessage(
            qs(state_.liveSheetProvider.value().refusal.value_or("Set a valid data source and count")),
            false);
      }
      if (!sameSheet) page_ = 0;
      view_ = View::batch;
      sheet_ = std::move(batch);
      break;
    }
  }
  refreshPageBar();
  request();
}

void PreviewPane::request() {
  // Every request takes a new generation; accept keeps only the raster carrying the newest one.
  PreviewRequest next{.generation = ++requestedGeneration_,
                      .print = print_,
                      .sheet = sheet_,
                      .page = page_,
                      .framing = framing()};
  worker_->submit(std::move(next));
}

void PreviewPane::accept(PreviewRaster raster) {
  if (raster.generation != requestedGeneration_) return;  // a newer request is under way
  shownGeneration_ = raster.generation;
  // The listener hears refusals too, as an empty line.
  if (scanLineListener_) scanLineListener_(raster.scanLine.value_or(QString()));
  if (raster.refusal) {
    // The stale print is cleared from the view before the refusal is shown in red.
    shown_ = {};
    printView_->setRaster(shown_);
    showMessage(*raster.refusal, true);
    return;
  }
  shown_ = std::move(raster);
  // Taken from the raster, since the drawing may have clamped the requested page.
  page_ = shown_.page;
  message_.clear();
  messageIsError_ = false;
  messageLabel_->hide();
  printView_->setRaster(shown_);
  printView_->show();
  refreshPageBar();
}

void PreviewPane::showMessage(const QString& text, bool error) {
  // Whatever is drawn now is stale.
  shownGeneration_ = ++requestedGeneration_;
  print_.reset();
  sheet_.reset();
  view_ = View::message;
  message_ = text;
  messageIsError_ = error;
  messageLabel_->setText(text);
  // At least 240 wide; the minimum is capped at 420: a 600 px pane gives a room of 552 with a
  // minimum of 420, and a 300 px pane gives 252 for both.
  const int room = std::max(240, width() - 2 * kPanePadding);
  messageLabel_->setMaximumWidth(room);
  messageLabel_->setMinimumWidth(std::min(room, 420));
  const QColor grey = isDarkAppearance() ? QColor(0x98, 0x98, 0x9D) : QColor(0x8E, 0x8E, 0x93);
  setTextColour(messageLabel_, error ? systemColours().red : grey);
  printView_->hide();
  messageLabel_->show();
  refreshPageBar();
}

void PreviewPane::refreshPageBar() {
  const bool sheet = view_ == View::batch;
  pageBar_->setVisible(sheet);
  if (!sheet) return;
  // At least one page, so the label reads "Page 1 of 1" before the first raster arrives.
  const std::int64_t pages = std::max<std::int64_t>(shown_.pages, 1);
  // min keeps the label in range while page_ is ahead of the page count shown.
  pageLabel_->setText("Page " + QString::number(std::min(page_, pages - 1) + 1) + " of " +
                      QString::number(pages));
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < pages);
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (view_ == View::message) {
    const int room = std::max(240, width() - 2 * kPanePadding);
    messageLabel_->setMaximumWidth(room);
    messageLabel_->setMinimumWidth(std::min(room, 420));
    return;
  }
  // Fit follows the pane's size: the print shown is stretched at once and drawn again for it.
  if (trueScale_ || shown_.dots.isNull()) return;
  const double scale = framing().scaleFor(shown_.dots.size(), shown_.dpi);
  // Exact equality skips a redraw when the pane changed without changing the fit.
  if (scale == printView_->scale()) return;
  printView_->rescale(scale);
  request();
}

}  // namespace kelm
