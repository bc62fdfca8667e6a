// A popup button over an ordered list of entries, each a key and the label shown for it. It
// shows the value its owner gives it: a choice is reported, and the button shows it only once
// the owner has given it back.
#pragma once

#include <QComboBox>
#include <QString>
#include <functional>
#include <vector>

namespace kelm {

struct DropdownItem {
  QString key;
  QString label;
};

class Dropdown : public QComboBox {
 public:
  using OnChanged = std::function<void(const QString& key)>;

  Dropdown(const std::vector<DropdownItem>& items, OnChanged onChanged, QWidget* parent = nullptr);

  void setValue(const QString& key);
  QString value() const { return value_; }

 protected:
  // Scrolling the panel past a popup must not change the setting under the pointer: the wheel
  // chooses only in a popup that has the focus.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void chosen(int index);

  OnChanged onChanged_;
  QString value_;
};

}  // namespace kelm
