// A file's path, typed or chosen with the desktop's open dialog ("Choose…").
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

namespace kelm {

class PlainTextField;

class FilePathField : public QWidget {
 public:
  // The path, and whether it was chosen in the dialog (one edit) rather than typed.
  using OnChanged = std::function<void(const QString& path, bool chosen)>;
  // The path the user chose, or none when the dialog was cancelled.
  using Choose = std::function<std::optional<QString>()>;

  FilePathField(OnChanged onChanged, Choose choose, QWidget* parent = nullptr);

  void setValue(const QString& value);
  PlainTextField* entry() const { return entry_; }
  QToolButton* chooseButton() const { return choose_; }

 private:
  PlainTextField* entry_;
  QToolButton* choose_;
};

}  // namespace kelm
