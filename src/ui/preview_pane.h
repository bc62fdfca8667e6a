// The central preview: what the workspace produces, live. A single code with its caption and
// on-screen rulers, a combined 2D + 1D label, or the first page of a serialized sheet with its
// scale strip. It follows the settings and never changes them.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/reactive.h"

class QGridLayout;

namespace kelm {

class SymbolPicture;

// Logo images decoded once per file version and scaled once per side.
class LogoThumbnails {
 public:
  // The logo at `path` fitted in `side` logical pixels (never enlarged), or a null pixmap when
  // there is no readable image there. The file's existence is checked on every call.
  QPixmap fitted(const std::optional<std::string>& path, double side, double devicePixelRatio);

 private:
  QString path_;
  QDateTime modified_;
  qint64 bytes_ = -1;
  QImage image_;
  double side_ = 0;
  double ratio_ = 0;
  QPixmap scaled_;
};

class PreviewPane : public QWidget {
 public:
  enum class View { message, single, combined, batch };

  explicit PreviewPane(AppState& state, QWidget* parent = nullptr);

  // Rebuilds the shown view from the current settings and derived values.
  void rebuild();

  View view() const { return view_; }
  // The grey message, when the view is one.
  QString message() const { return message_; }
  // Every symbol the view draws, in drawing order (the single code has one).
  const std::vector<std::shared_ptr<const SymbolPicture>>& symbols() const { return symbols_; }
  // How many times the content has been painted; the window's benchmark waits for it.
  int paintCount() const { return paintCount_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  double availableWidth() const;
  // Cells a row of the sheet preview shows: the sheet's columns, or fewer where `width` holds
  // fewer.
  int perRow(double width, double cellWidth) const;
  friend class PreviewContent;
  QWidget* buildSingle();
  QWidget* buildCombined();
  QWidget* buildBatch();
  QWidget* buildMessage(const QString& text);
  std::shared_ptr<SymbolPicture> picture(const EncodeConfig& config, QSizeF box, bool hri,
                                         double logoFraction);

  AppState& state_;
  reactive::Subscription subscription_;
  QWidget* holder_ = nullptr;
  QGridLayout* holderLayout_ = nullptr;
  QWidget* content_ = nullptr;
  View view_ = View::message;
  QString message_;
  std::vector<std::shared_ptr<const SymbolPicture>> symbols_;
  LogoThumbnails logos_;
  int paintCount_ = 0;
  std::int64_t batchColumns_ = 1;
  int batchPerRow_ = 0;
  double batchCellWidth_ = 1;
};

}  // namespace kelm
