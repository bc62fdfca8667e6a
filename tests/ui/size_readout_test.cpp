// The size readout as the user reads it, in each kind of workspace, following edits live.
#include "ui/size_readout.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using Edit = std::function<AppSettings(const AppSettings&)>;

struct ReadoutCase {
  const char* name;
  Edit edit;
  QString size;
  QString detail;
  QString descriptionStart;
  QString bytes;
  QString logoStart;  // empty: no logo line
  bool logoOk;
  QStringList warningStarts;
};

// Shorthand so each case's edit reads as one copyWith call on the whole settings.
AppSettings with(const AppSettings& s, const AppSettings::Changes& changes) {
  return s.copyWith(changes);
}

// An invalid GTIN leaves the label or sheet unbuilt: no size, description "—".
ReadoutCase invalidGtin(const char* name, AppMode mode, QStringList warningStarts = {}) {
  // The GTIN "123" is too short to be valid, so nothing is built. With no warnings given, the case
  // then requires that no warning appears at all, as in the combo row.
  return {name,
          [mode](const AppSettings& s) {
            return with(s, {.mode = mode, .data = s.data.copyWith({.gtin = "123"})});
          },
          "—",
          "",
          "—",
          "",
          "",
          false,
          std::move(warningStarts)};
}

// GoogleTest finds PrintTo by argument-dependent lookup, so a failing parameter prints as its name
// rather than as the struct's bytes.
void PrintTo(const ReadoutCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<ReadoutCase>& cases() {
  // The function-local static builds the table once, on first call, so ValuesIn copies from one
  // stable vector.
  static const std::vector<ReadoutCase> all{
      {"DefaultQr",
       [](const AppSettings& s) { return s; },
       "20.83 × 20.83 mm",
       "0.820 × 0.820 in   ·   246 × 246 px @ 300 DPI",
       "Version 4 · 33×33 modules",
       "44 / 62 bytes used",
       "",
       false,
       {}},
      {"OverflowingQr",
       [](const AppSettings& s) {
         // 2400 bytes is far past the 62-byte room of the default version 4 QR. The size and
         // description fall to "—", and the byte text loses its "/ capacity" part.
         return with(s, {.data = s.data.copyWith({.kind = DataSourceKind::rawText,
                                                  .rawText = std::string(2400, 'a')})});
       },
       "—",
       "",
       "—",
       "2400 bytes",
       "",
       false,
       {"⚠  Data does not fit this symbol.", "⚠  Data exceeds QR capacity"}},
      {"OneD",
       [](const AppSettings& s) {
         // The element-string format goes with 1D because GS1-128 cannot carry Digital Link, as
         // the window test's status message shows.
         return with(s, {.mode = AppMode::oneD,
                         .data = s.data.copyWith({.sgtinFormat = SgtinFormat::elementString})});
       },
       "95.00 × 14.99 mm",
       "3.740 × 0.590 in   ·   1122 × 177 px @ 300 DPI",
       "GS1-128 · 167 modules wide",
       "23 bytes",
       "",
       false,
       {}},
      {"LogoOverBudget",
       [](const AppSettings& s) { return with(s, {.logoSideMm = 10.0}); },
       "20.83 × 20.83 mm",
       "",
       "Version 4",
       "44 / 62 bytes used",
       "Logo 35.6% of ",
       false,
       {"⚠  "}},
      {"LogoWithinBudget",
       [](const AppSettings& s) { return with(s, {.logoSideMm = 1.0}); },
       "20.83 × 20.83 mm",
       "",
       "Version 4",
       "44 / 62 bytes used",
       "Logo ",
       true,
       {}},
      {"Combo",
       [](const AppSettings& s) { return with(s, {.mode = AppMode::combo}); },
       "",
       "3.900 × 2.217 in   ·   1170 × 665 px @ 300 DPI",
       "2D Version 4 · 33×33 modules · 1D GS1-128 · 167 modules wide",
       "44 / 62 bytes used",
       "",
       false,
       {}},
      {"ComboSerial",
       [](const AppSettings& s) { return with(s, {.mode = AppMode::comboSerial}); },
       "210.00 × 297.00 mm",
       "8.268 × 11.693 in   ·   2480 × 3508 px @ 300 DPI",
       "Per cell: 2D Version 4 · 33×33 modules + 1D GS1-128 · ",
       "",
       "",
       false,
       {}},
      // A logo size left from a 2D design concerns no 1D code: no logo line, no logo warning.
      {"OneDWithALogoSizeLeftFromTwoD",
       [](const AppSettings& s) {
         // A 12 mm logo would be over budget on a 2D code (10 mm already is), so this checks that
         // the logo is ignored rather than merely within budget.
         return with(s, {.mode = AppMode::oneD,
                         .data = s.data.copyWith({.sgtinFormat = SgtinFormat::elementString}),
                         .logoSideMm = 12.0});
       },
       "95.00 × 14.99 mm",
       "",
       "GS1-128",
       "23 bytes",
       "",
       false,
       {}},
      // A sheet the encoder refuses: "—" for the size and the cell, the reason first among the
      // warnings.
      {"SheetRefused",
       [](const AppSettings& s) { return with(s, {.mode = AppMode::oneDSerial}); },
       "—",
       "",
       "—",
       "",
       "",
       false,
       {"⚠  Unable to encode"}},
      invalidGtin("ComboInvalidGtin", AppMode::combo),
      // A sheet says why it cannot be built.
      invalidGtin("SerialInvalidGtin", AppMode::twoDSerial, {"⚠  GTIN must be"}),
  };
  return all;
}

// The fixture is empty; each test instance takes one ReadoutCase from cases().
class SizeReadoutTexts : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(SizeReadoutTexts, ShowsTheReportOfTheMode) {
  const ReadoutCase& c = GetParam();
  AppState state;
  SizeReadout readout(state);
  // The readout is built before the edit, so passing means it listens to the state, not only reads
  // it when constructed.
  state.appControllerProvider.update(c.edit);  // the readout follows the edit
  // Every mode must keep at least the minimum height at a 600-wide layout, whatever its texts.
  EXPECT_GE(readout.heightForWidth(600), SizeReadout::kMinHeight);
  if (!c.size.isEmpty()) {
    EXPECT_EQ(readout.sizeText(), c.size);
  }
  // When the size is "—", the detail is checked even if empty, so an unbuilt label must show no
  // detail. Otherwise an empty expected detail leaves it unchecked, as in the logo rows.
  if (!c.detail.isEmpty() || c.size == "—") {
    EXPECT_EQ(readout.detailText(), c.detail);
  }
  EXPECT_TRUE(readout.description().startsWith(c.descriptionStart))
      << readout.description().toStdString();
  // Compared exactly: an empty expectation requires an empty byte text, as for sheets.
  EXPECT_EQ(readout.byteText(), c.bytes);
  if (c.logoStart.isEmpty()) {
    EXPECT_TRUE(readout.logoText().isEmpty());
  } else {
    EXPECT_TRUE(readout.logoText().startsWith(c.logoStart)) << readout.logoText().toStdString();
    EXPECT_EQ(readout.logoOk(), c.logoOk);
  }
  const QStringList warnings = readout.warnings();
  // Without this, a case expecting no warnings would pass with any warnings, since the loop below
  // checks only listed prefixes.
  if (c.warningStarts.isEmpty()) {
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
  }
  // ASSERT stops the test before warnings[i] could index past the end.
  ASSERT_GE(warnings.size(), c.warningStarts.size());
  for (qsizetype i = 0; i < c.warningStarts.size(); ++i)
    EXPECT_TRUE(warnings[i].startsWith(c.warningStarts[i])) << warnings[i].toStdString();
}

// The suffix of each generated test name is the case name, so names must stay unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, SizeReadoutTexts, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SizeReadout, ComboSerialDescriptionHasTheGridOnItsOwnLine) {
  AppState state;
  state.appControllerProvider.update(
      [](const AppSettings& s) { return s.copyWith({.mode = AppMode::comboSerial}); });
  // Built after the edit, the readout must also read the current state when constructed.
  SizeReadout readout(state);
  const QStringList lines = readout.description().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].startsWith("Grid "));
  EXPECT_TRUE(lines[1].endsWith(" page(s) · 24 codes"));
}

// A Data Matrix narrower than the caption's least width: the readout says the caption widens the
// label (or the sheet's cells), since the size stated is no longer the symbol's own.
TEST(SizeReadout, SaysWhenTheCaptionWidensTheLabel) {
  struct Case {
    AppMode mode;
    const char* says;
  };
  for (const Case& c : {Case{AppMode::twoD, ", widening the label to "},
                        Case{AppMode::twoDSerial, ", widening the cell to "}}) {
    // A fresh state per case keeps the first mode's edit out of the second.
    AppState state;
    SizeReadout readout(state);
    state.appControllerProvider.update([&](const AppSettings& s) {
      // At 0.25 mm per module the default data gives a Data Matrix narrower than its caption's
      // least width.
      return s.copyWith(
          {.mode = c.mode, .twoDSymbology = Symbology::dataMatrix, .xDimensionMm = 0.25});
    });
    const QString text = readout.captionText();
    EXPECT_TRUE(text.startsWith("Caption: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("(its least width)")) << text.toStdString();
    EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
  }
  // The default QR Code is wider than its caption: nothing to say.
  AppState state;
  SizeReadout readout(state);
  // Default settings, no edit: a QR Code wider than its caption yields an empty caption text.
  EXPECT_TRUE(readout.captionText().isEmpty()) << readout.captionText().toStdString();
}

}  // namespace
}  // namespace kelm
