// A single-line text entry that reports every edit exactly as typed and takes its value back
// from the owner.
#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>

namespace kelm {

class PlainTextField : public QLineEdit {
 public:
  using OnChanged = std::function<void(const QString&)>;

  PlainTextField(const QString& value, OnChanged onChanged, QWidget* parent = nullptr);

  // The value from the owner; the text is replaced only when it differs, so the cursor stays
  // where the user is typing.
  void setValue(const QString& value);

 protected:
  bool event(QEvent* event) override;
};

}  // namespace kelm
