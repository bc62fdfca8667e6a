/*
 * A path entry with a Choose button. Typed text is reported with false and a chosen path with
 * true, so the owner can tell the two apart; setValue only changes the text and reports nothing.
 */
#include "ui/file_path_field.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <utility>

#include "ui/plain_text_field.h"

namespace kelm {

FilePathField::FilePathField(OnChanged onChanged, Choose choose, QWidget* parent)
    : QWidget(parent),
      entry_(new PlainTextField({}, [onChanged](const QString& typed) { onChanged(typed, false); })),
      choose_(new QToolButton) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  entry_->setPlaceholderText(QStringLiteral("serials.csv or .txt"));
  layout->addWidget(entry_, 1);
  choose_->setText(QStringLiteral("Choose…"));
  choose_->setToolTip(QStringLiteral("Choose the serial list file"));
  // With no chooser given, the button stays disabled, because clicking it would call an empty
  // function.
  choose_->setEnabled(static_cast<bool>(choose));
  layout->addWidget(choose_);
  connect(choose_, &QToolButton::clicked, this,
          [this, onChanged = std::move(onChanged), choose = std::move(choose)] {
            const std::optional<QString> path = choose();
            // A cancelled chooser leaves both the entry and the owner untouched.
            if (!path) return;
            entry_->setValue(*path);
            onChanged(*path, true);
          });
}

void FilePathField::setValue(const QString& value) {
  entry_->setValue(value);
}

}  // namespace kelm
