#include "ui/preview_pane.h"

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
#include "exports/painted/export_actions.h"
#include "ui/ruler_strip.h"
#include "ui/symbol_picture.h"
#include "ui/ui_helpers.h"

namespace kelm {
namespace {

const QColor kPaneBackground(0xF2, 0xF2, 0xF4);
constexpr QSizeF kBox2D{240, 240};
constexpr QSizeF kBox1D{320, 120};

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
    setFixedSize(picture_->size().toSize());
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

// The cells of a sheet page, flowing left to right in rows that wrap.
struct BatchCell {
  std::shared_ptr<const SymbolPicture> twoD;
  std::shared_ptr<const TextBlock> twoDCaption;
  std::shared_ptr<const SymbolPicture> oneD;
  std::shared_ptr<const TextBlock> oneDCaption;

  double height() const {
    double h = 0;
    if (twoD) h += twoD->size().height() + 6 + twoDCaption->height();
    if (oneD) h += (twoD ? 12 : 0) + oneD->size().height() + 6 + oneDCaption->height();
    return h;
  }
};

class BatchGrid : public Painted {
 public:
  static constexpr double kGap = 14;
  static constexpr double kMaxWidth = 940;

  // How many cells of `cellWidth` fit in `width` (at most 940), at least one.
  static int perRow(double width, double cellWidth) {
    return std::max(1, static_cast<int>((std::min(width, kMaxWidth) + kGap) / (cellWidth + kGap)));
  }

  BatchGrid(std::vector<BatchCell> cells, double cellWidth, int perRow, int* paints,
            QWidget* parent)
      : Painted(paints, parent), cells_(std::move(cells)), cellWidth_(cellWidth) {
    perRow_ = std::max(1, std::min<int>(perRow, static_cast<int>(cells_.size())));
    double top = 0;
    for (std::size_t first = 0; first < cells_.size(); first += perRow_) {
      double rowHeight = 0;
      for (std::size_t i = first; i < std::min(cells_.size(), first + perRow_); ++i)
        rowHeight = std::max(rowHeight, cells_[i].height());
      rowTops_.push_back(top);
      top += rowHeight + kGap;
    }
    const double width = perRow_ * cellWidth + (perRow_ - 1) * kGap;
    setFixedSize(static_cast<int>(std::ceil(width)),
                 static_cast<int>(std::ceil(std::max(0.0, top - kGap))));
  }

 protected:
  void draw(QPainter& painter, const QRect& dirty) override {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const QPointF at((i % perRow_) * (cellWidth_ + kGap), rowTops_[i / perRow_]);
      const BatchCell& cell = cells_[i];
      if (!dirty.intersects(QRectF(at, QSizeF(cellWidth_, cell.height())).toAlignedRect()))
        continue;
      double y = at.y();
      const auto centred = [&](double w) { return at.x() + (cellWidth_ - w) / 2; };
      if (cell.twoD) {
        cell.twoD->paint(painter, {centred(cell.twoD->size().width()), y});
        y += cell.twoD->size().height() + 6;
        cell.twoDCaption->paint(painter, {centred(cell.twoDCaption->width()), y}, kCaptionInk);
        y += cell.twoDCaption->height() + 12;
      }
      if (cell.oneD) {
        cell.oneD->paint(painter, {centred(cell.oneD->size().width()), y});
        y += cell.oneD->size().height() + 6;
        cell.oneDCaption->paint(painter, {centred(cell.oneDCaption->width()), y}, kCaptionInk);
      }
    }
  }

 private:
  std::vector<BatchCell> cells_;
  double cellWidth_;
  int perRow_ = 1;
  std::vector<double> rowTops_;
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

}  // namespace

QPixmap LogoThumbnails::fitted(const std::optional<std::string>& path, double side, double ratio) {
  if (!path || side <= 0) return {};
  const QFileInfo file(QString::fromStdString(*path));
  if (!file.isFile()) return {};
  if (file.filePath() != path_ || file.lastModified() != modified_ || file.size() != bytes_) {
    path_ = file.filePath();
    modified_ = file.lastModified();
    bytes_ = file.size();
    image_ = ExportActions::loadLogo(path).value_or(QImage());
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
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kPaneBackground);
  setPalette(palette);

  auto* outer = column(this);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  holder_ = new QWidget(scroll);
  holder_->setAutoFillBackground(false);
  holderLayout_ = new QGridLayout(holder_);
  holderLayout_->setContentsMargins(24, 24, 24, 24);
  scroll->setWidget(holder_);
  outer->addWidget(scroll);

  subscription_ = state_.appControllerProvider.observe([this] { rebuild(); });
  rebuild();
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

void PreviewPane::rebuild() {
  symbols_.clear();
  message_.clear();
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

int PreviewPane::perRow(double width, double cellWidth) const {
  return static_cast<int>(
      std::min<std::int64_t>(BatchGrid::perRow(width, cellWidth), batchColumns_));
}

double PreviewPane::availableWidth() const {
  // The pane's padding on both sides and the card's shadow and padding.
  return width() - 2 * 24 - 2 * (Card::kShadow + Card::kPadding);
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The sheet's cells wrap at the pane's width.
  if (view_ == View::batch && perRow(availableWidth(), batchCellWidth_) != batchPerRow_) rebuild();
}

QWidget* PreviewPane::buildMessage(const QString& text) {
  view_ = View::message;
  message_ = text;
  auto* label = new QLabel(text, holder_);
  label->setFont(textFont(15));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  setTextColour(label, isDarkAppearance() ? QColor(0x98, 0x98, 0x9D) : QColor(0x8E, 0x8E, 0x93));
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
  const double widthMm = size ? size->physical.widthMm : 0;
  const double heightMm = size ? size->physical.heightMm : 0;
  const QSizeF box = is2D(config.symbology) ? kBox2D : kBox1D;
  const double horizontal = scaleOf(box.width(), widthMm);
  const double vertical = scaleOf(box.height(), heightMm);

  auto* card = new Card(holder_);
  auto* lines = column(card);
  auto* first = new QHBoxLayout;
  first->setSpacing(16);
  const auto symbol =
      picture(config, box, true, size ? logoFractionOf(config.logoSideMm, widthMm) : 0);
  first->addWidget(new PictureWidget(symbol, &paintCount_, card), 0, Qt::AlignTop);
  if (horizontal > 0 && vertical > 0) {
    first->addWidget(new RulerStrip(vertical, box.height(), false, card), 0, Qt::AlignTop);
  }
  lines->addLayout(first);
  lines->setAlignment(first, Qt::AlignHCenter);
  if (horizontal > 0) {
    lines->addSpacing(12);
    lines->addWidget(new RulerStrip(horizontal, box.width(), true, card), 0, Qt::AlignHCenter);
  }
  const LabelCaption caption = LabelCaption::hri(resolution.shown());
  if (caption.isNotEmpty()) {
    lines->addSpacing(14);
    lines->addWidget(
        new CaptionWidget(captionBlock(caption, box.width() + 40, this), &paintCount_, card), 0,
        Qt::AlignHCenter);
  }
  return card;
}

QWidget* PreviewPane::buildCombined() {
  const std::optional<CombinedLabel>& label = state_.combinedLabelProvider.value();
  if (!label) return buildMessage("Enter a valid GTIN and serial");

  view_ = View::combined;
  const AppSettings& settings = state_.appControllerProvider.state();
  auto* card = new Card(holder_);
  const bool stacked = label->arrangement == LabelArrangement::stacked;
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
    lines->addWidget(new CaptionWidget(captionBlock(LabelCaption::hri(config.shownText()), 260, this),
                                       &paintCount_, widget),
                     0, Qt::AlignHCenter);
    return widget;
  };
  const Qt::Alignment align = stacked ? Qt::AlignHCenter : Qt::AlignTop;
  blocks->addWidget(block(label->twoD, kBox2D,
                          logoFractionOf(settings.logoSideMm, label->twoDSize.physical.widthMm)),
                    0, align);
  blocks->addWidget(block(label->oneD, kBox1D, 0), 0, align);
  return card;
}

QWidget* PreviewPane::buildBatch() {
  const std::optional<Batch>& batch = state_.batchProvider.value();
  if (!batch || batch->items.empty()) return buildMessage("Set a valid data source and count");

  view_ = View::batch;
  const bool withOneD = batch->oneD.has_value();
  const bool withTwoD = batch->twoD.has_value();
  const double cellWidth = withOneD ? 150 : 110;
  const double side = withOneD ? 100 : 110;
  // The sheet's first page, as the PDF prints it, in the sheet's columns where the pane is
  // wide enough.
  const SheetGrid sheet = batch->hasGrid() ? batch->grid() : SheetGrid{};
  const auto shown = static_cast<std::size_t>(
      std::min<std::int64_t>(std::max<std::int64_t>(sheet.perPage, 1), 60));

  std::vector<BatchCell> cells;
  for (std::size_t i = 0; i < std::min(shown, batch->items.size()); ++i) {
    const BatchItem& item = batch->items[i];
    BatchCell cell;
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
      cell.oneD = picture(config, {cellWidth, 48}, false, 0);
      cell.oneDCaption =
          captionBlock(LabelCaption::hri(config.shownText(), item.number), cellWidth, this);
    }
    cells.push_back(std::move(cell));
  }

  auto* card = new Card(holder_);
  auto* lines = column(card, 10);
  batchColumns_ = std::max<std::int64_t>(sheet.columns, 1);
  batchPerRow_ = perRow(availableWidth(), cellWidth);
  batchCellWidth_ = cellWidth;
  auto* grid = new BatchGrid(std::move(cells), cellWidth, batchPerRow_, &paintCount_, card);
  auto* scroll = new QScrollArea(card);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(grid);
  scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }");
  scroll->setMaximumSize(static_cast<int>(BatchGrid::kMaxWidth), 700);
  scroll->setMinimumSize(std::min(grid->width(), static_cast<int>(BatchGrid::kMaxWidth)),
                         std::min(grid->height(), 700));
  lines->addWidget(scroll, 0, Qt::AlignHCenter);

  const std::optional<SizeResult>& reference = batch->twoDSize ? batch->twoDSize : batch->oneDSize;
  const double scale =
      scaleOf(withTwoD ? side : cellWidth, reference ? reference->physical.widthMm : 0);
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
