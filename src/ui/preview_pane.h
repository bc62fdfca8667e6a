// The central preview: what the workspace produces, live. A single code with its caption and
// on-screen rulers, a combined 2D + 1D label, or the first page of a serialized sheet with its
// scale strip. It follows the settings and never changes them.
//
// By default ("Fit") it shows codes in the preview's standard boxes, shrunk when the pane is
// smaller; at a true scale it shows them at their printed size times a zoom, in logical pixels a
// printed millimetre, so at 100 % a ruler held against the screen reads the printed size.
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
class QScrollArea;

namespace kelm {

class SheetGridView;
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
  // No box side beyond this at a true scale: a metre-wide code at 800 % is not drawn 30,000
  // pixels wide.
  static constexpr double kMaxBoxPx = 8000;
  // Fit never shrinks the standard boxes below this share.
  static constexpr double kMinFit = 0.35;

  explicit PreviewPane(AppState& state, QWidget* parent = nullptr);

  // Rebuilds the shown view from the current settings and derived values.
  void rebuild();

  // Logical pixels a printed millimetre, or none for Fit.
  void setTrueScale(std::optional<double> pxPerMm);
  std::optional<double> trueScale() const { return trueScale_; }
  // The scale the view shows the code at, in logical pixels a printed millimetre (horizontally);
  // 0 when nothing is drawn at a size.
  double shownPxPerMm() const { return shownPxPerMm_; }

  View view() const { return view_; }
  // The message, when the view is one; `messageIsError` when it is a refusal in red.
  QString message() const { return message_; }
  bool messageIsError() const { return messageIsError_; }
  // Every symbol the view draws, in drawing order (the single code has one).
  const std::vector<std::shared_ptr<const SymbolPicture>>& symbols() const { return symbols_; }
  // The sheet page's cells, in the batch view.
  const SheetGridView* sheetGrid() const { return sheetGrid_; }
  // The scrolling area the view stands in.
  QScrollArea* scrollArea() const { return scroll_; }
  // How many times the content has been painted; the window's benchmark waits for it.
  int paintCount() const { return paintCount_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The room the view has inside the pane's padding and the card's shadow and padding.
  QSizeF available() const;
  // Cells a row of the sheet preview shows: the sheet's columns, or fewer where the pane holds
  // fewer.
  int perRow(double cellWidth) const;
  // How much Fit shrinks content of `needed` logical pixels (with the card) to the pane.
  double fitFactor(QSizeF needed) const;
  void applyBackground();
  QWidget* buildSingle();
  QWidget* buildCombined();
  QWidget* buildBatch();
  QWidget* buildMessage(const QString& text, bool error = false);
  std::shared_ptr<SymbolPicture> picture(const EncodeConfig& config, QSizeF box, bool hri,
                                         double logoFraction);
  // A box of `widthMm` × `heightMm` at the true scale, shrunk to kMaxBoxPx on its longer side.
  QSizeF trueBox(double widthMm, double heightMm) const;

  AppState& state_;
  reactive::Subscription subscription_;
  QScrollArea* scroll_ = nullptr;
  QWidget* holder_ = nullptr;
  QGridLayout* holderLayout_ = nullptr;
  QWidget* content_ = nullptr;
  const SheetGridView* sheetGrid_ = nullptr;
  View view_ = View::message;
  QString message_;
  bool messageIsError_ = false;
  std::vector<std::shared_ptr<const SymbolPicture>> symbols_;
  LogoThumbnails logos_;
  int paintCount_ = 0;
  std::optional<double> trueScale_;
  double shownPxPerMm_ = 0;
  double fit_ = 1;       // the factor Fit applied at the last rebuild
  QSizeF fitNeeded_;     // what it was worked out for; empty when Fit did not apply
  std::int64_t batchColumns_ = 1;
  int batchPerRow_ = 0;
  double batchCellWidth_ = 1;
};

}  // namespace kelm
