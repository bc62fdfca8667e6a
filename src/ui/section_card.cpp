/*
 * Draws a titled card: a headline-font label heads a vertical layout that addChild appends to, and
 * paintEvent fills a rounded rectangle in the window colour with a one-pixel divider-coloured
 * border.
 */
#include "ui/section_card.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/form_style.h"

namespace kelm {
namespace {
constexpr qreal kCornerRadius = 8;
}  // namespace

SectionCard::SectionCard(const QString& title, QWidget* parent)
    : QFrame(parent), title_(new QLabel(title, this)), layout_(new QVBoxLayout(this)) {
  title_->setFont(form_style::headlineFont(title_->font()));
  layout_->setContentsMargins(12, 10, 12, 12);
  layout_->setSpacing(10);
  layout_->addWidget(title_);
}

QString SectionCard::title() const {
  return title_->text();
}

void SectionCard::addChild(QWidget* child) {
  layout_->addWidget(child);
}

void SectionCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(form_style::dividerColor(palette()), 1));
  painter.setBrush(palette().color(QPalette::Window));
  // The half-pixel inset puts the 1 px stroke on whole pixels inside the widget, so no edge of the
  // border is clipped.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                          kCornerRadius);
}

}  // namespace kelm
