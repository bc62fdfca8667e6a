#include "ui/dropdown.h"

#include <QWheelEvent>
#include <utility>

namespace kelm {

Dropdown::Dropdown(const std::vector<DropdownItem>& items, OnChanged onChanged, QWidget* parent)
    : QComboBox(parent), onChanged_(std::move(onChanged)) {
  for (const DropdownItem& item : items)
    addItem(item.label, item.key);
  if (!items.empty()) value_ = items.front().key;
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

void Dropdown::setValue(const QString& key) {
  value_ = key;
  const int index = findData(key);
  if (index != currentIndex()) setCurrentIndex(index);
}

void Dropdown::wheelEvent(QWheelEvent* event) {
  if (hasFocus()) {
    QComboBox::wheelEvent(event);
  } else {
    event->ignore();
  }
}

void Dropdown::chosen(int index) {
  const QString key = itemData(index).toString();
  // Back to the owner's value first: a choice the owner does not store (such as "Custom…" while
  // the domain is still a preset's) must not stay on show.
  setValue(value_);
  onChanged_(key);
}

}  // namespace kelm
