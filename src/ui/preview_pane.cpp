#include "ui/preview_pane.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "models/caption.h"
#include "exports/export_actions.h"
#include "ui/ruler_strip.h"
#include "ui/sheet_grid_view.h"
#include "ui/symbol_picture.h"
#include "ui/ui_helpers.h"

namespace kelm {
namespace {

constexpr int kPanePadding = 24;
constexpr QSizeF kBox2D{240, 240};
constexpr QSizeF kBox1D{320, 120};
// Around a single code: the gap to the vertical ruler and its thickness; below it, the gap to the
// horizontal ruler, its thickness and the gap to the caption; and about two caption lines.
constexpr double kRulerRoom = 16 + RulerStrip::kThickness;
constexpr double kBelowRoom = 12 + RulerStrip::kThickness + 14 + 36;
constexpr double kCaptionRoom = 6 + 36;

// Painted pieces report their paints so that a repaint can be waited for.
class Painted : public QWidget {
 public:
  Painted(int* paints, QWidget* parent) : QWidget(parent), paints_(paints) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++*paints_;
    QPainter painter(this);
    draw(painter, event->rect());
  }
  virtual void draw(QPainter& painter, const QRect& dirty) = 0;

 private:
  int* paints_;
};

class PictureWidget : public Painted {
 public:
  PictureWidget(std::shared_ptr<const SymbolPicture> picture, int* paints, QWidget* parent)
      : Painted(paints, parent), picture_(std::move(picture)) {
    const QSizeF size = picture_->size();
    setFixedSize(static_cast<int>(std::ceil(size.width())),
                 static_cast<int>(std::ceil(size.height())));
  }

 protected:
  void draw(QPainter& painter, const QRect&) override { picture_->paint(painter, {0, 0}); }

 private:
  std::shared_ptr<const SymbolPicture> picture_;
};

class CaptionWidget : public Painted {
 public:
  CaptionWidget(std::shared_ptr<const TextBlock> block, int* paints, QWidget* parent)
      : Painted(paints, parent), block_(std::move(block)) {
    setFixedSize(static_cast<int>(std::ceil(block_->width())),
                 static_cast<int>(std::ceil(block_->height())));
  }

 protected:
  void draw(QPainter& painter, const QRect&) override {
    block_->paint(painter, {0, 0}, kCaptionInk);
  }

 private:
  std::shared_ptr<const TextBlock> block_;
};

// Box width ÷ physical width, 0 without a positive width.
double scaleOf(double boxPx, double mm) {
  return mm > 0 && std::isfinite(mm) ? boxPx / mm : 0;
}

double logoFractionOf(double logoSideMm, double widthMm) {
  return logoSideMm > 0 && widthMm > 0 ? logoSideMm / widthMm : 0;
}

QVBoxLayout* column(QWidget* parent, int spacing = 0) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

double widthOf(const std::optional<SizeResult>& size) {
  return size && size->hasSize() ? size->physical.widthMm : 0;
}
double heightOf(const std::optional<SizeResult>& size) {
  return size && size->hasSize() ? size->physical.heightMm : 0;
}

}  // namespace

QPixmap LogoThumbnails::fitted(const std::optional<std::string>& path, double side, double ratio) {
  if (!path || side <= 0) return {};
  const QFileInfo file(QString::fromStdString(*path));
  if (!file.isFile()) return {};
  if (file.filePath() != path_ || file.lastModified() != modified_ || file.size() != bytes_) {
    path_ = file.filePath();
    modified_ = file.lastModified();
    bytes_ = file.size();
    image_ = QImage(file.filePath());
    scaled_ = {};
  }
  if (image_.isNull()) return {};
  if (scaled_.isNull() || side != side_ || ratio != ratio_) {
    side_ = side;
    ratio_ = ratio;
    QImage shown = image_;
    const double target = side * ratio;
    if (shown.width() > target || shown.height() > target) {
      shown = shown.scaled(QSize(static_cast<int>(target), static_cast<int>(target)),
                           Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    scaled_ = QPixmap::fromImage(shown);
    // Never enlarged: a small logo keeps its own size in device pixels.
    scaled_.setDevicePixelRatio(ratio);
  }
  return scaled_;
}

PreviewPane::PreviewPane(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setAutoFillBackground(true);
  applyBackground();

  auto* outer = column(this);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->viewport()->setAutoFillBackground(false);
  holder_ = new QWidget(scroll_);
  holder_->setAutoFillBackground(false);
  holderLayout_ = new QGridLayout(holder_);
  holderLayout_->setContentsMargins(kPanePadding, kPanePadding, kPanePadding, kPanePadding);
  scroll_->setWidget(holder_);
  outer->addWidget(scroll_);

  subscription_ = state_.appControllerProvider.observe([this] { rebuild(); });
  rebuild();
}

// The pane stands for the desk the printed sheet lies on: a light grey in the light appearance, a
// dark one in the dark, with the white card (the paper) on it either way.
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
    rebuild();
  }
}

std::shared_ptr<SymbolPicture> PreviewPane::picture(const EncodeConfig& config, QSizeF box,
                                                    bool hri, double logoFraction) {
  auto picture = std::make_shared<SymbolPicture>(config, box, hri && !is2D(config.symbology), this);
  if (is2D(config.symbology) && logoFraction > 0) {
    const double side = box.width() * std::clamp(logoFraction, 0.0, 0.5);
    picture->setLogoOverlay(side, logos_.fitted(state_.appControllerProvider.state().logoImagePath,
                                                side, devicePixelRatioF()));
  }
  symbols_.push_back(picture);
  return picture;
}

void PreviewPane::setTrueScale(std::optional<double> pxPerMm) {
  if (pxPerMm && !(*pxPerMm > 0 && std::isfinite(*pxPerMm))) pxPerMm.reset();
  if (pxPerMm == trueScale_) return;
  trueScale_ = pxPerMm;
  rebuild();
}

QSizeF PreviewPane::trueBox(double widthMm, double heightMm) const {
  QSizeF box(widthMm * *trueScale_, heightMm * *trueScale_);
  const double longer = std::max(box.width(), box.height());
  if (longer > kMaxBoxPx) box *= kMaxBoxPx / longer;
  return box;
}

void PreviewPane::rebuild() {
  symbols_.clear();
  message_.clear();
  messageIsError_ = false;
  sheetGrid_ = nullptr;
  shownPxPerMm_ = 0;
  fitNeeded_ = {};
  QWidget* next = nullptr;
  switch (state_.appControllerProvider.state().mode) {
    case AppMode::oneD:
    case AppMode::twoD:
      next = buildSingle();
      break;
    case AppMode::combo:
      next = buildCombined();
      break;
    default:
      next = buildBatch();
      break;
  }
  // The pane has no controls of its own, so no event of the old content is running here.
  delete content_;
  content_ = next;
  holderLayout_->addWidget(content_, 0, 0, Qt::AlignCenter);
  content_->show();
}

QSizeF PreviewPane::available() const {
  const double card = 2 * (Card::kShadow + Card::kPadding);
  return {std::max(1.0, width() - 2.0 * kPanePadding - card),
          std::max(1.0, height() - 2.0 * kPanePadding - card)};
}

double PreviewPane::fitFactor(QSizeF needed) const {
  const QSizeF room = available();
  return std::clamp(std::min(room.width() / needed.width(), room.height() / needed.height()),
                    kMinFit, 1.0);
}

int PreviewPane::perRow(double cellWidth) const {
  return static_cast<int>(std::min<std::int64_t>(
      SheetGridView::perRow(available().width(), cellWidth), batchColumns_));
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The sheet's cells wrap at the pane's width; Fit follows the pane's size.
  if (view_ == View::batch) {
    if (perRow(batchCellWidth_) != batchPerRow_) rebuild();
  } else if (!fitNeeded_.isEmpty() && std::abs(fitFactor(fitNeeded_) - fit_) > 0.01) {
    rebuild();
  }
}

QWidget* PreviewPane::buildMessage(const QString& text, bool error) {
  view_ = View::message;
  message_ = text;
  messageIsError_ = error;
  auto* label = new QLabel(text, holder_);
  label->setFont(textFont(15));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  const int room = std::max(240, static_cast<int>(available().width()));
  label->setMaximumWidth(room);
  label->setMinimumWidth(std::min(room, 420));
  const QColor grey = isDarkAppearance() ? QColor(0x98, 0x98, 0x9D) : QColor(0x8E, 0x8E, 0x93);
  setTextColour(label, error ? systemColours().red : grey);
  return label;
}

QWidget* PreviewPane::buildSingle() {
  const AppSettings& settings = state_.appControllerProvider.state();
  const Resolution resolution = settings.data.resolve();
  if (!resolution.isOk())
    return buildMessage(qs(resolution.error.value_or("Enter data to encode")));

  view_ = View::single;
  const EncodeConfig config = settings.singleConfig();
  const std::optional<SizeResult>& size = state_.singleSizeProvider.value();
  const double widthMm = widthOf(size);
  const double heightMm = heightOf(size);
  const bool twoD = is2D(config.symbology);
  const QSizeF standard = twoD ? kBox2D : kBox1D;
  QSizeF box;
  if (trueScale_ && widthMm > 0 && heightMm > 0) {
    box = trueBox(widthMm, heightMm);
  } else {
    const double band = twoD ? 0 : SymbolPicture::kHriFontHeight + SymbolPicture::kHriPadding;
    fitNeeded_ = {standard.width() + kRulerRoom, standard.height() + band + kBelowRoom};
    fit_ = fitFactor(fitNeeded_);
    box = standard * fit_;
  }
  const double horizontal = scaleOf(box.width(), widthMm);
  const double vertical = scaleOf(box.height(), heightMm);
  shownPxPerMm_ = horizontal;

  auto* card = new Card(holder_);
  auto* lines = column(card);
  // The symbol with the vertical ruler beside it and the horizontal one below it: both rulers
  // start at the edge of the symbol's box, the quiet zone's outer edge.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(12);
  const auto symbol =
      picture(config, box, true, size ? logoFractionOf(config.logoSideMm, widthMm) : 0);
  grid->addWidget(new PictureWidget(symbol, &paintCount_, card), 0, 0, Qt::AlignLeft | Qt::AlignTop);
  if (horizontal > 0 && vertical > 0) {
    grid->addWidget(new RulerStrip(vertical, box.height(), false, card), 0, 1,
                    Qt::AlignLeft | Qt::AlignTop);
  }
  if (horizontal > 0) {
    grid->addWidget(new RulerStrip(horizontal, box.width(), true, card), 1, 0,
                    Qt::AlignLeft | Qt::AlignTop);
  }
  lines->addLayout(grid);
  lines->setAlignment(grid, Qt::AlignHCenter);
  const LabelCaption caption = LabelCaption::hri(resolution.shown());
  if (caption.isNotEmpty()) {
    lines->addSpacing(14);
    lines->addWidget(
        new CaptionWidget(captionBlock(caption, std::max(box.width(), standard.width()) + 40, this),
                          &paintCount_, card),
        0, Qt::AlignHCenter);
  }
  return card;
}

QWidget* PreviewPane::buildCombined() {
  const std::optional<CombinedLabel>& label = state_.combinedLabelProvider.value();
  if (!label) return buildMessage("Enter a valid GTIN and serial");

  view_ = View::combined;
  const AppSettings& settings = state_.appControllerProvider.state();
  const bool stacked = label->arrangement == LabelArrangement::stacked;
  const double twoDMm = label->twoDSize.hasSize() ? label->twoDSize.physical.widthMm : 0;
  const bool oneDSized = label->oneDSize.hasSize();
  QSizeF twoDBox = kBox2D, oneDBox = kBox1D;
  if (trueScale_ && twoDMm > 0 && oneDSized) {
    twoDBox = trueBox(twoDMm, twoDMm);
    oneDBox = trueBox(label->oneDSize.physical.widthMm, label->oneDSize.physical.heightMm);
  } else {
    const double oneDHeight =
        kBox1D.height() + SymbolPicture::kHriFontHeight + SymbolPicture::kHriPadding;
    const QSizeF needed =
        stacked ? QSizeF(std::max(kBox2D.width(), kBox1D.width()),
                         kBox2D.height() + kCaptionRoom + 18 + oneDHeight + kCaptionRoom)
                : QSizeF(kBox2D.width() + 20 + kBox1D.width(),
                         std::max(kBox2D.height(), oneDHeight) + kCaptionRoom);
    fitNeeded_ = needed;
    fit_ = fitFactor(needed);
    twoDBox *= fit_;
    oneDBox *= fit_;
  }
  shownPxPerMm_ = scaleOf(twoDBox.width(), twoDMm);

  auto* card = new Card(holder_);
  QBoxLayout* blocks = stacked ? static_cast<QBoxLayout*>(column(card, 18))
                               : static_cast<QBoxLayout*>(new QHBoxLayout(card));
  blocks->setContentsMargins(0, 0, 0, 0);
  if (!stacked) blocks->setSpacing(20);

  const auto block = [&](const EncodeConfig& config, QSizeF box, double logoFraction) {
    auto* widget = new QWidget(card);
    auto* lines = column(widget, 6);
    lines->addWidget(
        new PictureWidget(picture(config, box, true, logoFraction), &paintCount_, widget), 0,
        Qt::AlignHCenter);
    lines->addWidget(new CaptionWidget(captionBlock(LabelCaption::hri(config.shownText()),
                                                    std::max(260.0, box.width()), this),
                                       &paintCount_, widget),
                     0, Qt::AlignHCenter);
    return widget;
  };
  const Qt::Alignment align = stacked ? Qt::AlignHCenter : Qt::AlignTop;
  blocks->addWidget(block(label->twoD, twoDBox, logoFractionOf(settings.logoSideMm, twoDMm)), 0,
                    align);
  blocks->addWidget(block(label->oneD, oneDBox, 0), 0, align);
  return card;
}

QWidget* PreviewPane::buildBatch() {
  const std::optional<Batch>& batch = state_.batchProvider.value();
  if (!batch || batch->items.empty()) {
    return buildMessage(qs(batchRefusal(state_.appControllerProvider.state())
                               .value_or("Set a valid data source and count")));
  }

  view_ = View::batch;
  const bool withOneD = batch->oneD.has_value();
  const bool withTwoD = batch->twoD.has_value();
  double cellWidth = withOneD ? 150 : 110;
  double side = withOneD ? 100 : 110;
  QSizeF oneDBox(cellWidth, 48);
  const double twoDMm = widthOf(batch->twoDSize);
  const double oneDMm = widthOf(batch->oneDSize);
  if (trueScale_ && (!withTwoD || twoDMm > 0) && (!withOneD || oneDMm > 0)) {
    side = withTwoD ? trueBox(twoDMm, twoDMm).width() : 0;
    if (withOneD) oneDBox = trueBox(oneDMm, heightOf(batch->oneDSize));
    // Room for a caption of a few characters a line, however small the zoom.
    cellWidth = std::max({side, oneDBox.width(), 60.0});
  }
  // The sheet's first page, as the PDF prints it, in the sheet's columns where the pane is
  // wide enough.
  const SheetGrid sheet = batch->hasGrid() ? batch->grid() : SheetGrid{};
  const auto shown = static_cast<std::size_t>(
      std::min<std::int64_t>(std::max<std::int64_t>(sheet.perPage, 1), 60));

  std::vector<SheetCellView> cells;
  for (std::size_t i = 0; i < std::min(shown, batch->items.size()); ++i) {
    const BatchItem& item = batch->items[i];
    SheetCellView cell;
    if (withTwoD && item.twoDData) {
      EncodeConfig config = *batch->twoD;
      config.data = *item.twoDData;
      cell.twoD = picture(config, {side, side}, false, 0);
      cell.twoDCaption =
          captionBlock(LabelCaption::hri(config.shownText(), item.number), cellWidth, this);
    }
    if (withOneD && item.oneDData) {
      EncodeConfig config = *batch->oneD;
      config.data = *item.oneDData;
      cell.oneD = picture(config, oneDBox, false, 0);
      cell.oneDCaption =
          captionBlock(LabelCaption::hri(config.shownText(), item.number), cellWidth, this);
    }
    cells.push_back(std::move(cell));
  }

  // Every symbol refused for the same reason: one message for the sheet, not a grid of it.
  const auto refused = [](const std::shared_ptr<const SymbolPicture>& s) {
    return s->error().has_value();
  };
  if (!symbols_.empty() && std::all_of(symbols_.begin(), symbols_.end(), refused) &&
      std::all_of(symbols_.begin(), symbols_.end(), [&](const auto& s) {
        return *s->error() == *symbols_.front()->error();
      })) {
    const QString why = *symbols_.front()->error();
    symbols_.clear();
    return buildMessage("No code of this sheet can be drawn: " + why, true);
  }

  auto* card = new Card(holder_);
  auto* lines = column(card, 10);
  batchColumns_ = std::max<std::int64_t>(sheet.columns, 1);
  batchPerRow_ = perRow(cellWidth);
  batchCellWidth_ = cellWidth;
  auto* grid = new SheetGridView(std::move(cells), cellWidth, batchPerRow_, &paintCount_, card);
  sheetGrid_ = grid;
  lines->addWidget(grid, 0, Qt::AlignHCenter);

  const std::optional<SizeResult>& reference = batch->twoDSize ? batch->twoDSize : batch->oneDSize;
  const double scale =
      scaleOf(withTwoD ? side : oneDBox.width(), reference ? reference->physical.widthMm : 0);
  shownPxPerMm_ = scale;
  if (scale > 0) {
    auto* strip = new QHBoxLayout;
    strip->setSpacing(0);
    auto* label = new QLabel("Scale  ", card);
    label->setFont(monospaceFont(8));
    setTextColour(label, kCaptionInk);
    strip->addWidget(label, 0, Qt::AlignVCenter);
    strip->addWidget(new RulerStrip(scale, std::clamp(60 * scale, 140.0, 360.0), true, card));
    lines->addLayout(strip);
    lines->setAlignment(strip, Qt::AlignHCenter);
  }
  return card;
}

}  // namespace kelm
