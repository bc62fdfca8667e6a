/*
 * A one-line expiry entry with a calendar button. Typing reports through the entry's own callback.
 * A calendar click writes the YYMMDD text into the entry and then reports that same value through
 * the same callback.
 */
#include "ui/expiry_field.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QToolButton>
#include <utility>

#include "ui/plain_text_field.h"

namespace kelm {

QString gs1Date(const QDate& date) {
  return date.toString(QStringLiteral("yyMMdd"));
}

ExpiryField::ExpiryField(OnChanged onChanged, QWidget* parent)
    : QWidget(parent), entry_(new PlainTextField({}, onChanged)), onChanged_(std::move(onChanged)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  entry_->setPlaceholderText(QStringLiteral("YYMMDD · empty for none"));
  layout->addWidget(entry_, 1);
  auto* pick = new QToolButton;
  pick->setText(QStringLiteral("Pick…"));
  pick->setToolTip(QStringLiteral("Pick the expiry date from a calendar"));
  layout->addWidget(pick);
  connect(pick, &QToolButton::clicked, this, [this] { pickDate(); });
}

void ExpiryField::setValue(const QString& value) {
  entry_->setValue(value);
}

void ExpiryField::pickDate() {
  auto* calendar = new QCalendarWidget(this);
  // A popup closes on any click outside it, and WA_DeleteOnClose then frees it, so each press
  // builds a fresh calendar.
  calendar->setWindowFlags(Qt::Popup);
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  // The typed text is read as 20YY, so "261231" opens on 31 December 2026; text that does not
  // parse, day 00 included, opens on today.
  const QDate typed = QDate::fromString(QStringLiteral("20") + entry_->text(), QStringLiteral("yyyyMMdd"));
  calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
  connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate& date) {
    const QString value = gs1Date(date);
    entry_->setValue(value);
    onChanged_(value);
    calendar->close();
  });
  // Placed just below the field's left edge, in screen coordinates, because a popup is a top-level
  // window.
  calendar->move(mapToGlobal(QPoint(0, height())));
  calendar->show();
}

}  // namespace kelm
