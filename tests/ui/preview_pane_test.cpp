// The preview: which view each workspace shows, the logo overlay's size, the rulers' scale, the
// sheet page's cells and scale strip, and encoder errors in place of a symbol.
#include "ui/preview_pane.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/temp_dir.h"
#include "ui/ruler_strip.h"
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
  edit(state, {.mode = AppMode::twoDSerial});
  EXPECT_EQ(pane.message(), "Set a valid data source and count");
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
