// The About sheet: name, version, release notes and some background. It reads no state.
#pragma once

#include <QDialog>

namespace kelm {

class AboutSheet : public QDialog {
 public:
  explicit AboutSheet(QWidget* parent = nullptr);

  // The body's text as shown (rich text).
  QString bodyHtml() const { return body_; }

 private:
  QString body_;
};

// Shows the sheet over `parent` and returns when it has been closed.
void showAboutSheet(QWidget* parent);

}  // namespace kelm
