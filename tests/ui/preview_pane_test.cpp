// The preview: which view each workspace shows, the logo overlay's size, the rulers' scale, the
// sheet page's cells and scale strip, and encoder errors in place of a symbol.
#include "ui/preview_pane.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "support/temp_dir.h"
#include "ui/ruler_strip.h"
#include "ui/sheet_grid_view.h"
#include <QScrollArea>
#include "ui/symbol_picture.h"

namespace kelm {
namespace {

using testing::TempDir;

void edit(AppState& state, const AppSettings::Changes& changes) {
  state.appControllerProvider.update([&](const AppSettings& s) { return s.copyWith(changes); });
}

QList<RulerStrip*> strips(const PreviewPane& pane) {
  return pane.findChildren<RulerStrip*>();
}

RulerStrip* strip(const PreviewPane& pane, bool horizontal) {
  for (RulerStrip* s : strips(pane))
    if (s->horizontal() == horizontal) return s;
  return nullptr;
}

TEST(PreviewPane, ChoosesTheViewByMode) {
  const struct {
    AppMode mode;
    PreviewPane::View view;
  } cases[] = {{AppMode::oneD, PreviewPane::View::single},
               {AppMode::twoD, PreviewPane::View::single},
               {AppMode::combo, PreviewPane::View::combined},
               {AppMode::oneDSerial, PreviewPane::View::batch},
               {AppMode::twoDSerial, PreviewPane::View::batch},
               {AppMode::comboSerial, PreviewPane::View::batch}};
  AppState state;
  PreviewPane pane(state);
  // GS1-128 carries the element string.
  edit(state, {.data = DataSourceInput{}.copyWith({.sgtinFormat = SgtinFormat::elementString})});
  for (const auto& c : cases) {
    edit(state, {.mode = c.mode});
    EXPECT_EQ(pane.view(), c.view) << enumName(c.mode);
  }
}

TEST(PreviewPane, MessagesWhenThereIsNothingToDraw) {
  AppState state;
  PreviewPane pane(state);
  edit(state,
       {.data = DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = ""})});
  EXPECT_EQ(pane.view(), PreviewPane::View::message);
  EXPECT_EQ(pane.message().toStdString(),
            *state.appControllerProvider.state().data.resolve().error);
  edit(state, {.mode = AppMode::combo, .data = DataSourceInput{}.copyWith({.gtin = "1"})});
  EXPECT_EQ(pane.message(), "Enter a valid GTIN and serial");
  // A sheet that cannot be built says why.
  edit(state, {.mode = AppMode::twoDSerial});
  EXPECT_EQ(pane.message().toStdString(), *batchRefusal(state.appControllerProvider.state()));
}

TEST(PreviewPane, SingleCodeRulersReadThePrintedSize) {
  AppState state;
  PreviewPane pane(state);
  const double widthMm = state.singleSizeProvider.value()->physical.widthMm;
  RulerStrip* below = strip(pane, true);
  RulerStrip* beside = strip(pane, false);
  ASSERT_NE(below, nullptr);
  ASSERT_NE(beside, nullptr);
  EXPECT_DOUBLE_EQ(below->pxPerMm(), 240 / widthMm);
  EXPECT_EQ(below->length(), 240);
  EXPECT_EQ(beside->length(), 240);
  ASSERT_EQ(pane.symbols().size(), 1u);
  EXPECT_EQ(pane.symbols()[0]->size(), QSizeF(240, 240));
  // Both rulers start at the edge of the symbol's box: the horizontal one under its left edge,
  // the vertical one beside its top.
  pane.resize(800, 700);
  pane.show();
  QCoreApplication::processEvents();
  const QWidget* symbol = below->parentWidget()->childAt(below->mapToParent(QPoint(0, 0)) -
                                                          QPoint(0, 20));
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(below->mapTo(&pane, QPoint(0, 0)).x(), symbol->mapTo(&pane, QPoint(0, 0)).x());
  EXPECT_EQ(beside->mapTo(&pane, QPoint(0, 0)).y(), symbol->mapTo(&pane, QPoint(0, 0)).y());

  // A 1D code: 320 × 120, the vertical ruler against the bar height.
  edit(state, {.mode = AppMode::oneD,
               .data = DataSourceInput{}.copyWith({.sgtinFormat = SgtinFormat::elementString}),
               .logoSideMm = 5.0});
  const PhysicalSize oneD = state.singleSizeProvider.value()->physical;
  ASSERT_NE(strip(pane, true), nullptr);
  ASSERT_NE(strip(pane, false), nullptr);
  EXPECT_DOUBLE_EQ(strip(pane, true)->pxPerMm(), 320 / oneD.widthMm);
  EXPECT_DOUBLE_EQ(strip(pane, false)->pxPerMm(), 120 / oneD.heightMm);
  EXPECT_FALSE(pane.symbols()[0]->error());
  // The bars stand the box's 120 high, the encoder's text line below them.
  EXPECT_GT(pane.symbols()[0]->size().height(), 120);
  EXPECT_EQ(pane.symbols()[0]->logoSide(), 0);  // no logo overlay on 1D, even with a logo side
}

TEST(PreviewPane, LogoOverlayIsItsShareOfTheSymbolClampedToHalf) {
  AppState state;
  PreviewPane pane(state);
  const double widthMm = state.singleSizeProvider.value()->physical.widthMm;
  edit(state, {.logoSideMm = widthMm / 4});
  EXPECT_DOUBLE_EQ(pane.symbols()[0]->logoSide(), 60);
  edit(state, {.logoSideMm = widthMm * 0.75});
  EXPECT_DOUBLE_EQ(pane.symbols()[0]->logoSide(), 120);
  edit(state, {.mode = AppMode::oneD});
  EXPECT_EQ(pane.symbols()[0]->logoSide(), 0);
}

TEST(PreviewPane, LogoImageShowsWhenTheFileExists) {
  TempDir dir;
  QImage red(50, 50, QImage::Format_RGB32);
  red.fill(Qt::red);
  const auto logo = dir / "logo.png";
  ASSERT_TRUE(red.save(QString::fromStdString(logo.string())));
  AppState state;
  PreviewPane pane(state);
  pane.resize(800, 700);
  const double widthMm = state.singleSizeProvider.value()->physical.widthMm;
  edit(state,
       {.logoSideMm = widthMm / 4, .logoImagePath = std::optional<std::string>(logo.string())});
  const auto redPixels = [&] {
    const QImage shot = pane.grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == QColor(Qt::red)) ++count;
    return count;
  };
  EXPECT_EQ(redPixels(), 50 * 50);  // never enlarged: 50 × 50 inside a 60 side
  std::filesystem::remove(logo);
  edit(state, {.dpi = 300.0});
  EXPECT_EQ(redPixels(), 0);  // a missing file leaves the white square empty
}

TEST(PreviewPane, EncoderErrorReplacesTheSymbolInRed) {
  AppState state;
  PreviewPane pane(state);
  edit(state,
       {.mode = AppMode::oneD,
        .oneDSymbology = Symbology::ean13,
        .data = DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = "abc"})});
  ASSERT_EQ(pane.symbols().size(), 1u);
  ASSERT_TRUE(pane.symbols()[0]->error().has_value());
  EXPECT_FALSE(pane.symbols()[0]->error()->isEmpty());
  pane.resize(800, 600);
  const QImage shot = pane.grab().toImage();
  bool red = false;
  for (int y = 0; y < shot.height() && !red; ++y)
    for (int x = 0; x < shot.width() && !red; ++x)
      red = shot.pixelColor(x, y).red() > 150 && shot.pixelColor(x, y).green() < 80;
  EXPECT_TRUE(red);
}

TEST(PreviewPane, SheetPageShowsOnePageOfAtMostSixtyCells) {
  AppState state;
  PreviewPane pane(state);
  edit(state, {.mode = AppMode::twoDSerial, .batchCount = 100});
  const auto& batch = *state.batchProvider.value();
  const std::size_t expected =
      std::min<std::size_t>(std::max<std::int64_t>(batch.grid().perPage, 1), 60);
  EXPECT_EQ(pane.symbols().size(), expected);
  EXPECT_EQ(pane.symbols()[0]->size(), QSizeF(110, 110));

  // comboSerial: a 2D and a 1D symbol per cell.
  edit(state, {.mode = AppMode::comboSerial, .batchCount = 4});
  ASSERT_EQ(pane.symbols().size(), 8u);
  EXPECT_EQ(pane.symbols()[0]->size(), QSizeF(100, 100));
  EXPECT_EQ(pane.symbols()[1]->size(), QSizeF(150, 48));
}

TEST(PreviewPane, SheetScaleStripFollowsTheTwoDSymbol) {
  AppState state;
  PreviewPane pane(state);
  edit(state, {.mode = AppMode::twoDSerial});
  const double widthMm = state.batchProvider.value()->twoDSize->physical.widthMm;
  RulerStrip* scale = strip(pane, true);
  ASSERT_NE(scale, nullptr);
  EXPECT_DOUBLE_EQ(scale->pxPerMm(), 110 / widthMm);
  EXPECT_DOUBLE_EQ(scale->length(), std::clamp(60 * 110 / widthMm, 140.0, 360.0));
  // A large symbol: the strip is raised to 140.
  edit(state, {.xDimensionMm = 2.0});
  EXPECT_EQ(strip(pane, true)->length(), 140);
}

}  // namespace
}  // namespace kelm

namespace kelm {
namespace {

TEST(PreviewPane, ASheetRefusedAlikeInEveryCellShowsOneMessage) {
  AppState state;
  PreviewPane pane(state);
  // GS1-128 cannot carry a Digital Link: every cell would say so.
  edit(state, {.mode = AppMode::oneDSerial});
  EXPECT_EQ(pane.view(), PreviewPane::View::message);
  EXPECT_TRUE(pane.messageIsError());
  EXPECT_TRUE(pane.message().startsWith("No code of this sheet can be drawn: "))
      << pane.message().toStdString();
  EXPECT_TRUE(pane.message().contains("GS1-128")) << pane.message().toStdString();
  EXPECT_EQ(pane.sheetGrid(), nullptr);
}

struct SheetCase {
  const char* name;
  AppSettings::Changes changes;
  bool someCellsRefused;
};

// Every piece of every cell lies in the cell's box, no two boxes overlap, the grid fits the pane's
// width (a taller page scrolls), and what is painted red (a refusal) stays inside the boxes.
TEST(PreviewPane, SheetCellsAreDrawnInsideTheirBoxes) {
  const DataSourceInput ean =
      DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = "400638133393"});
  const SheetCase cases[] = {
      {"comboSerial", {.mode = AppMode::comboSerial, .batchCount = 60}, false},
      {"twoDSerial", {.mode = AppMode::twoDSerial, .batchCount = 60}, false},
      {"oneDSerial element string",
       {.mode = AppMode::oneDSerial,
        .data = DataSourceInput{}.copyWith({.lot = "LOT-2026-0042-A",
                                            .sgtinFormat = SgtinFormat::elementString})},
       false},
      // Thirteen digits a cell, the first with the right check digit: the others are refused,
      // each naming its own digits.
      {"EAN-13 check digits",
       {.mode = AppMode::oneDSerial,
        .oneDSymbology = Symbology::ean13,
        .data = ean,
        .batchStart = 1,
        .batchCount = 9,
        .batchPadding = 0},
       true},
  };
  for (const QSize window : {QSize(632, 547), QSize(1272, 827)}) {
    for (const SheetCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(window.width()));
      AppState state;
      PreviewPane pane(state);
      pane.resize(window);
      pane.show();
      edit(state, c.changes);
      QCoreApplication::processEvents();  // the layouts settle
      ASSERT_EQ(pane.view(), PreviewPane::View::batch) << pane.message().toStdString();
      const SheetGridView* grid = pane.sheetGrid();
      ASSERT_NE(grid, nullptr);
      std::size_t refused = 0;
      for (const auto& symbol : pane.symbols()) refused += symbol->error() ? 1 : 0;
      EXPECT_EQ(refused > 0, c.someCellsRefused);

      std::vector<QRectF> boxes;
      for (std::size_t i = 0; i < grid->cellCount(); ++i) {
        const SheetCellPlaces places = grid->places(i);
        for (const QRectF& piece : places.pieces)
          EXPECT_TRUE(places.box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(piece))
              << "cell " << i;
        for (const QRectF& other : boxes) EXPECT_FALSE(other.intersects(places.box)) << i;
        boxes.push_back(places.box);
      }
      // The grid is as wide as the pane shows; its whole height is in the scrolled area.
      QWidget* scrolled = pane.scrollArea()->widget();
      const QRect inScrolled(grid->mapTo(scrolled, QPoint(0, 0)), grid->size());
      EXPECT_TRUE(scrolled->rect().contains(inScrolled));
      EXPECT_LE(inScrolled.right(), pane.scrollArea()->viewport()->width());

      const QImage shot = const_cast<SheetGridView*>(grid)->grab().toImage();
      int redOutside = 0;
      for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
          const QColor px = shot.pixelColor(x, y);
          if (px.red() < 150 || px.green() > 90) continue;
          const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const QRectF& b) {
            return b.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5));
          });
          redOutside += inside ? 0 : 1;
        }
      }
      EXPECT_EQ(redOutside, 0);
    }
  }
}

}  // namespace
}  // namespace kelm
