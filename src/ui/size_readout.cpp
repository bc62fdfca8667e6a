#include "ui/size_readout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/ui_helpers.h"

namespace kelm {
namespace {

QLabel* makeLabel(QWidget* parent, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setFont(font);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A check mark or a cross in a circle, drawn in the line's colour.
QPixmap statusIcon(bool ok, const QColor& colour, double ratio) {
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

}  // namespace

SizeReadout::SizeReadout(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setFixedHeight(kHeight);
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(20, 12, 20, 12);
  columns->setSpacing(24);

  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  caption_ = makeLabel(this, textFont(10));
  caption_->setText("Outer perimeter");
  size_ = makeLabel(this, textFont(20, QFont::DemiBold));
  detail_ = makeLabel(this, textFont(11));
  description_ = makeLabel(this, textFont(12));
  description_->setWordWrap(true);
  bytes_ = makeLabel(this, textFont(12));
  left->addWidget(caption_);
  left->addSpacing(4);
  left->addWidget(size_);
  left->addWidget(detail_);
  left->addSpacing(8);
  left->addWidget(description_);
  left->addWidget(bytes_);
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  logoRow_ = new QWidget(this);
  auto* logoLayout = new QHBoxLayout(logoRow_);
  logoLayout->setContentsMargins(0, 0, 0, 0);
  logoLayout->setSpacing(6);
  logoIcon_ = new QLabel(logoRow_);
  logoIcon_->setFixedSize(14, 14);
  logoText_ = makeLabel(logoRow_, textFont(12));
  logoLayout->addWidget(logoIcon_);
  logoLayout->addWidget(logoText_, 1);
  right->addWidget(logoRow_);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  auto* list = new QWidget(scroll);
  list->setAutoFillBackground(false);
  warningList_ = new QVBoxLayout(list);
  warningList_->setContentsMargins(0, 0, 0, 0);
  warningList_->setSpacing(4);
  warningList_->addStretch(1);
  scroll->setWidget(list);
  right->addWidget(scroll, 1);

  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  subscription_ = state_.appControllerProvider.observe([this] { rebuild(); });
  rebuild();
}

void SizeReadout::rebuild() {
  const AppSettings& settings = state_.appControllerProvider.state();
  // Only the derived value of the current mode is computed.
  const bool serial = isSerial(settings.mode);
  const bool combo = settings.mode == AppMode::combo;
  static const std::optional<SizeResult> noSize;
  static const std::optional<CombinedLabel> noLabel;
  static const std::optional<Batch> noBatch;
  show(workspaceReport(settings, !serial && !combo ? state_.singleSizeProvider.value() : noSize,
                       combo ? state_.combinedLabelProvider.value() : noLabel,
                       serial ? state_.batchProvider.value() : noBatch));
}

void SizeReadout::show(const SizeReport& report) {
  update();
  const SystemColours colours = systemColours();
  for (QLabel* grey : {caption_, detail_})
    setTextColour(grey, colours.secondary);
  size_->setText(qs(report.sizeText()));
  detail_->setText(qs(report.detailText()));
  description_->setText(qs(report.description));
  bytes_->setText(qs(report.byteText()));
  bytes_->setVisible(report.byteCount.has_value());

  logoRow_->setVisible(report.logoLine.has_value());
  logoOk_ = report.logoLine && report.logoLine->ok;
  if (report.logoLine) {
    const QColor colour = logoOk_ ? colours.green : colours.red;
    logoIcon_->setPixmap(statusIcon(logoOk_, colour, devicePixelRatioF()));
    logoText_->setText(qs(report.logoLine->text));
    setTextColour(logoText_, colour);
  } else {
    logoText_->clear();
  }

  while (warningList_->count() > 1) {
    QLayoutItem* item = warningList_->takeAt(0);
    delete item->widget();
    delete item;
  }
  warnings_.clear();
  for (const std::string& warning : report.warnings) {
    const QString text = "⚠  " + qs(warning);
    warnings_ << text;
    auto* label = makeLabel(warningList_->parentWidget(), textFont(12));
    label->setText(text);
    label->setWordWrap(true);
    setTextColour(label, colours.orange);
    warningList_->insertWidget(warningList_->count() - 1, label);
  }
}

QString SizeReadout::sizeText() const {
  return size_->text();
}
QString SizeReadout::detailText() const {
  return detail_->text();
}
QString SizeReadout::description() const {
  return description_->text();
}
QString SizeReadout::byteText() const {
  return bytes_->isHidden() ? QString() : bytes_->text();
}
QString SizeReadout::logoText() const {
  return logoRow_->isHidden() ? QString() : logoText_->text();
}

void SizeReadout::paintEvent(QPaintEvent*) {
  ++paintCount_;
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
}

void SizeReadout::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The appearance changed: the system colours change with it.
  if (event->type() == QEvent::ApplicationPaletteChange) rebuild();
}

}  // namespace kelm
