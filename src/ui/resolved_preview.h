// The read-only box under the data fields: the payload the data source resolves to, or, in red,
// the message saying why there is none.
#pragma once

#include <QString>
#include <QWidget>

#include "models/data_source.h"

class QTextOption;

namespace kelm {

class ResolvedPreview : public QWidget {
 public:
  explicit ResolvedPreview(QWidget* parent = nullptr);

  void setResolution(const Resolution& resolution);

  QString text() const { return text_; }
  bool showsError() const { return showsError_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Words wrap at spaces, and a web address, which has none, anywhere.
  static QTextOption textOption();
  qreal textHeight(qreal width) const;

  QString text_;
  bool showsError_ = false;
};

}  // namespace kelm
