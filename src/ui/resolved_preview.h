// The read-only box under the data fields: the payload the data source resolves to, or, in red,
// the message saying why there is none.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "models/data_source.h"

class QTextOption;

namespace kelm {

class ResolvedPreview : public QWidget {
 public:
  // A longer payload (a long paste) shows this many lines, the last ending in "…", and the
  // whole text in its tooltip, so the box never grows over the panel.
  static constexpr int kMaxLines = 8;

  explicit ResolvedPreview(QWidget* parent = nullptr);

  void setResolution(const Resolution& resolution);

  QString text() const { return text_; }
  bool showsError() const { return showsError_; }
  // Whether the text is longer than the box shows at its width.
  bool isCut() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Words wrap at spaces, and a web address, which has none, anywhere.
  static QTextOption textOption();
  struct Lines {
    QString text;  // with line separators for line breaks
    std::vector<int> starts;
    std::vector<int> lengths;
    qreal height = 0;  // of a line
  };
  Lines linesFor(qreal width) const;

  QString text_;
  bool showsError_ = false;
};

}  // namespace kelm
