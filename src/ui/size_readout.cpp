/*
 * Shows the workspace's size report in a scrollable panel whose height follows its width. rebuild
 * picks the current mode's derived value, and show() fills a facts column (size, detail,
 * description, bytes, scan line) and a notes column (caption, logo status, warnings). arrange()
 * puts the notes beside the facts when the width fits, and below them otherwise. contentHeight
 * repeats that choice for any width, so heightForWidth can answer before a resize. The scroll area
 * sits one pixel below the divider line that paintEvent draws.
 */
#include "ui/size_readout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "ui/readout_text.h"
#include "ui/ui_helpers.h"

namespace kelm {
namespace {

constexpr int kPaddingX = 20, kPaddingY = 12, kColumnGap = 24;

QLabel* makeLabel(QWidget* parent, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setFont(font);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A check mark or a cross in a circle, drawn in the line's colour.
QPixmap statusIcon(bool ok, const QColor& colour, double ratio) {
  // Drawn at the device pixel ratio so the 14 by 14 icon, the size of logoIcon_, stays sharp; the
  // coordinates are logical pixels.
  const int side = 14;
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 1.4));
  painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
  if (ok) {
    painter.drawPolyline(QPolygonF({{4, 7.2}, {6.2, 9.5}, {10.2, 4.8}}));
  } else {
    painter.drawLine(QPointF(4.6, 4.6), QPointF(9.4, 9.4));
    painter.drawLine(QPointF(9.4, 4.6), QPointF(4.6, 9.4));
  }
  return pixmap;
}

// The width `label` takes without wrapping: its widest line.
int unwrappedWidth(const QLabel* label) {
  // Hidden or empty labels take no width; otherwise the result is the widest newline-separated
  // line plus the label's side margins.
  if (label->isHidden() || label->text().isEmpty()) return 0;
  int widest = 0;
  for (const QString& line : label->text().split(QChar('\n')))
    widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
  return widest + label->contentsMargins().left() + label->contentsMargins().right() + 2;
}

}  // namespace

SizeReadout::SizeReadout(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Height-for-width lets the parent layout ask heightForWidth, which the report's wrapping text
  // needs.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);

  // No layout of its own: the window's layout asks this widget's heightForWidth, which a layout
  // around the scroll area would answer for it. The scroll area is placed in resizeEvent.
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);

  content_ = new QWidget(scroll_);
  content_->setAutoFillBackground(false);
  // The columns start stacked; arrange switches the direction once a width is known.
  columns_ = new QBoxLayout(QBoxLayout::TopToBottom, content_);
  columns_->setContentsMargins(kPaddingX, kPaddingY - 1, kPaddingX, kPaddingY);
  columns_->setSpacing(kColumnGap);

  facts_ = new QWidget(content_);
  auto* facts = new QVBoxLayout(facts_);
  facts->setContentsMargins(0, 0, 0, 0);
  facts->setSpacing(0);
  caption_ = makeLabel(facts_, textFont(10));
  caption_->setText("Outer perimeter");
  size_ = makeLabel(facts_, textFont(20, QFont::DemiBold));
  detailLabel_ = makeLabel(facts_, textFont(11));
  descriptionLabel_ = makeLabel(facts_, textFont(12));
  bytes_ = makeLabel(facts_, textFont(12));
  facts->addWidget(caption_);
  facts->addSpacing(4);
  facts->addWidget(size_);
  facts->addWidget(detailLabel_);
  facts->addSpacing(8);
  facts->addWidget(descriptionLabel_);
  facts->addWidget(bytes_);
  scanLine_ = makeLabel(facts_, textFont(12));
  scanLine_->hide();
  facts->addWidget(scanLine_);
  facts->addStretch(1);

  notes_ = new QWidget(content_);
  auto* notes = new QVBoxLayout(notes_);
  notes->setContentsMargins(0, 0, 0, 0);
  notes->setSpacing(6);
  captionLine_ = makeLabel(notes_, textFont(12));
  captionLine_->hide();
  notes->addWidget(captionLine_);
  logoRow_ = new QWidget(notes_);
  auto* logoLayout = new QHBoxLayout(logoRow_);
  logoLayout->setContentsMargins(0, 0, 0, 0);
  logoLayout->setSpacing(6);
  logoIcon_ = new QLabel(logoRow_);
  logoIcon_->setFixedSize(14, 14);
  logoText_ = makeLabel(logoRow_, textFont(12));
  logoLayout->addWidget(logoIcon_, 0, Qt::AlignTop);
  logoLayout->addWidget(logoText_, 1);
  notes->addWidget(logoRow_);
  warningList_ = new QVBoxLayout;
  warningList_->setSpacing(4);
  notes->addLayout(warningList_);
  notes->addStretch(1);

  columns_->addWidget(facts_);
  columns_->addWidget(notes_, 1);
  scroll_->setWidget(content_);

  // Rebuilds on each controller change; the direct call fills the panel at once.
  subscription_ = state_.appControllerProvider.observe([this] { rebuild(); });
  rebuild();
}

void SizeReadout::rebuild() {
  const AppSettings& settings = state_.appControllerProvider.state();
  // Only the derived value of the current mode is computed.
  const bool serial = isSerial(settings.mode);
  const bool combo = settings.mode == AppMode::combo;
  // These static empties stand in for the modes not shown, so the providers of those modes are
  // never read.
  static const std::optional<SizeResult> noSize;
  static const std::optional<CombinedLabel> noLabel;
  static const std::optional<Batch> noBatch;
  // A serial mode reads the batch and the live sheet's refusal, combo reads the combined label,
  // and any other mode reads the single size.
  show(workspaceReport(settings, !serial && !combo ? state_.singleSizeProvider.value() : noSize,
                       combo ? state_.combinedLabelProvider.value() : noLabel,
                       serial ? state_.batchProvider.value() : noBatch,
                       serial ? state_.liveSheetProvider.value().refusal : std::nullopt));
}

void SizeReadout::show(const SizeReport& report) {
  update();
  const SystemColours colours = systemColours();
  for (QLabel* grey : {caption_, detailLabel_, captionLine_})
    setTextColour(grey, colours.secondary);
  // A refused code has no size: "—" in its place and the whole reason among the warnings.
  size_->setText(wrapAtSeparators(qs(report.size ? report.size->mm() : std::string("—"))));
  detail_ = qs(report.detailText());
  detailLabel_->setText(wrapAtSeparators(detail_));
  detailLabel_->setVisible(!detail_.isEmpty());
  description_ = qs(report.description);
  descriptionLabel_->setText(wrapAtSeparators(description_));
  bytes_->setText(wrapAtSeparators(qs(report.byteText())));
  bytes_->setVisible(report.byteCount.has_value());

  // The caption line shows only when the report says the caption widens the code.
  captionLine_->setText(report.captionWidens ? wrapAtSeparators(qs(report.captionText)) : QString());
  captionLine_->setVisible(report.captionWidens);

  logoRow_->setVisible(report.logoLine.has_value());
  logoOk_ = report.logoLine && report.logoLine->ok;
  logoLine_.clear();
  if (report.logoLine) {
    const QColor colour = logoOk_ ? colours.green : colours.red;
    logoIcon_->setPixmap(statusIcon(logoOk_, colour, devicePixelRatioF()));
    logoLine_ = qs(report.logoLine->text);
    logoText_->setText(wrapAtSeparators(logoLine_));
    setTextColour(logoText_, colour);
  } else {
    logoText_->clear();
  }

  // Warning labels are recreated on each show; the refusal comes first, and a warning equal to it
  // is not repeated.
  for (QLabel* label : warningLabels_)
    delete label;
  warningLabels_.clear();
  warnings_.clear();
  std::vector<std::string> lines;
  if (report.refusal) lines.push_back(*report.refusal);
  for (const std::string& warning : report.warnings)
    if (!report.refusal || warning != *report.refusal) lines.push_back(warning);
  for (const std::string& warning : lines) {
    // warnings_ keeps ordinary spaces, while the label uses no-break spaces so the sign stays with
    // the first word.
    const QString text = "⚠  " + qs(warning);
    warnings_ << text;
    auto* label = makeLabel(notes_, textFont(12));
    label->setText(QString("⚠") + kNoBreakSpace + kNoBreakSpace + breakLongWords(qs(warning)));
    setTextColour(label, colours.orange);
    warningList_->addWidget(label);
    warningLabels_.push_back(label);
  }
  // The notes column is hidden when it has nothing to show, which also makes besideWidth choose
  // the stacked layout.
  notes_->setVisible(report.captionWidens || report.logoLine.has_value() || !lines.empty());
  // The columns are arranged for the current width, then updateGeometry makes the parent ask
  // heightForWidth again for the new text.
  arrange(width());
  updateGeometry();
}

QString SizeReadout::sizeText() const {
  return plainReadoutText(size_->text());
}
QString SizeReadout::byteText() const {
  return bytes_->isHidden() ? QString() : plainReadoutText(bytes_->text());
}
QString SizeReadout::logoText() const {
  return logoRow_->isHidden() ? QString() : logoLine_;
}

QString SizeReadout::captionText() const {
  return captionLine_->isHidden() ? QString() : plainReadoutText(captionLine_->text());
}

bool SizeReadout::notesBesideFacts() const {
  return columns_->direction() == QBoxLayout::LeftToRight && !notes_->isHidden();
}

std::vector<const QLabel*> SizeReadout::textLabels() const {
  std::vector<const QLabel*> labels{caption_, size_, detailLabel_, descriptionLabel_, bytes_,
                                    captionLine_, logoText_};
  labels.insert(labels.end(), warningLabels_.begin(), warningLabels_.end());
  // Only labels shown within this widget are kept, so hidden lines such as the logo text are left
  // out.
  std::erase_if(labels, [this](const QLabel* l) { return !l->isVisibleTo(this); });
  return labels;
}

// The scroll viewport's rectangle in this widget's coordinates, starting one pixel down.
QRect SizeReadout::visibleContent() const {
  const QWidget* viewport = scroll_->viewport();
  return QRect(viewport->mapTo(this, QPoint(0, 0)), viewport->size());
}

// The facts column's width when the warnings stand beside it, or 0 when they go below.
static int besideWidth(const QWidget* facts, const QWidget* notes,
                       const std::vector<const QLabel*>& factLabels, int width) {
  if (notes->isHidden()) return 0;
  int natural = 0;
  for (const QLabel* label : factLabels)
    natural = std::max(natural, unwrappedWidth(label));
  (void)facts;
  // With a width of 600 the inner width is 560, so the columns stand side by side when the widest
  // fact line plus 24 plus kMinNotesWidth is at most 560.
  const int inner = width - 2 * kPaddingX;
  return inner >= natural + kColumnGap + SizeReadout::kMinNotesWidth ? natural : 0;
}

void SizeReadout::arrange(int width) {
  const int beside =
      besideWidth(facts_, notes_, {caption_, size_, detailLabel_, descriptionLabel_, bytes_}, width);
  const auto direction = beside > 0 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  // Direction and widths are set only when they differ, so a repeated call leaves the layout
  // untouched.
  if (columns_->direction() != direction) columns_->setDirection(direction);
  if (beside > 0) {
    if (facts_->minimumWidth() != beside || facts_->maximumWidth() != beside)
      facts_->setFixedWidth(beside);
  } else if (facts_->minimumWidth() != 0 || facts_->maximumWidth() != QWIDGETSIZE_MAX) {
    facts_->setMinimumWidth(0);
    facts_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
}

int SizeReadout::contentHeight(int width) const {
  const int beside =
      besideWidth(facts_, notes_, {caption_, size_, detailLabel_, descriptionLabel_, bytes_}, width);
  const int inner = std::max(1, width - 2 * kPaddingX);
  // The notes get what remains beside the fixed facts width, or the full inner width when stacked.
  const int notes = notes_->isHidden() ? 0 : notes_->heightForWidth(beside > 0 ? inner - beside - kColumnGap : inner);
  const int facts = facts_->heightForWidth(beside > 0 ? beside : inner);
  const int columns = beside > 0 ? std::max(facts, notes)
                                 : facts + (notes_->isHidden() ? 0 : kColumnGap + notes);
  // Padding above and below, plus one pixel for the divider line.
  return columns + 2 * kPaddingY + 1;
}

int SizeReadout::maxHeight() const {
  if (parentWidget() == nullptr) return QWIDGETSIZE_MAX;
  // Capped at a share of the parent's height but never below kMinHeight, so the clamp in
  // heightForWidth always has its low bound at or under its high bound.
  return std::max(kMinHeight, static_cast<int>(parentWidget()->height() * kMaxParentShare));
}

int SizeReadout::heightForWidth(int width) const {
  // The clamp keeps the panel between kMinHeight and maxHeight; taller content scrolls.
  return std::clamp(contentHeight(width), kMinHeight, maxHeight());
}

QSize SizeReadout::sizeHint() const {
  const int width = std::max(QWidget::sizeHint().width(), 300);
  // While width() is 0 the height is taken for the hint width, which is at least 300.
  return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize SizeReadout::minimumSizeHint() const {
  // A width of 0 lets the layout narrow the panel freely, while its height never goes below
  // kMinHeight.
  return {0, kMinHeight};
}

void SizeReadout::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scroll_->setGeometry(0, 1, width(), std::max(0, height() - 1));  // below the divider line
  arrange(width());
}

void SizeReadout::paintEvent(QPaintEvent*) {
  ++paintCount_;
  QPainter painter(this);
  // The window colour is painted here because the scroll viewport does not fill its own
  // background.
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
}

void SizeReadout::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The appearance changed: the system colours change with it.
  if (event->type() == QEvent::ApplicationPaletteChange) rebuild();
}

// An empty line hides the scan line; updateGeometry lets the height follow.
void SizeReadout::setScanLine(const QString& line) {
  scanLine_->setText(line);
  scanLine_->setVisible(!line.isEmpty());
  updateGeometry();
}

QString SizeReadout::scanLineText() const {
  return scanLine_->isHidden() ? QString() : scanLine_->text();
}

}  // namespace kelm
