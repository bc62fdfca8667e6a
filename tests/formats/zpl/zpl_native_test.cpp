/*
 * Checks the native ZPL export, which draws each symbol with the printer's own barcode commands
 * rather than as a graphic. Each test builds settings and calls zpl::nativeZpl, then splits the
 * output into labels with zplLabels and reads command values with zplNumber. It checks that ^PW
 * and ^LL equal the size readout and that module widths equal the X-dimension in dots. Serial runs
 * are checked as one stored format followed by one data-only label per item. Settings that the
 * printer's commands cannot express must throw ZplError with a fixed message.
 */
#include <gtest/gtest.h>

#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_native.h"
#include "labels/batch.h"
#include "sizing/dpi.h"
#include "state/derived_values.h"
#include "state/size_report.h"
#include "support/single_code.h"
#include "support/zpl_labels.h"

namespace kelm {
namespace {

using testing::occurrences;
using testing::zplLabels;
using testing::zplNumber;

// Same as the shared helper, with ZplMode::native always passed, so every single-code case here
// goes through the native path.
AppSettings singleCode(Symbology symbology, const std::string& payload, double dpi, double x) {
  return testing::singleCode(symbology, payload, dpi, x, ZplMode::native);
}

// One symbology under test. zplNumber reads the number that follows command, and that number must
// be the module width in dots.
struct Case {
  Symbology symbology;
  std::string payload;
  std::string command;  // the barcode command, up to its module width
};

// The QR payload holds ZPL's own ^ and ~, a backslash and a non-ASCII letter, and
// expectCleanFields still has to pass on the label built from it.
const Case kCases[] = {
    {Symbology::qrCode, "KELM-2D ^~\\ é", "^BQN,2,"},
    {Symbology::dataMatrix, "KELM-2D_1", "^BXN,"},
    {Symbology::gs1_128, "(01)80614141123458(10)AB-12(21)6789", "^BY"},
    {Symbology::code128, "Kelm-128 ok", "^BY"},
    {Symbology::code39, "KELM-0042", "^BY"},
    {Symbology::ean13, "4006381333931", "^BY"},
    {Symbology::upcA, "036000291452", "^BY"},
};

TEST(ZplNative, EverySymbologyIsOneWellFormedLabelWithModulesOfTheXDimension) {
  for (const Case& c : kCases) {
    // Three of the densities a ZPL printer accepts; 250 DPI, which is refused further down, is
    // left out.
    for (double dpi : {203.2, 300.0, 600.0}) {
      const AppSettings settings = singleCode(c.symbology, c.payload, dpi, 0.33);
      SCOPED_TRACE(std::string(label(c.symbology)) + " at " + std::to_string(dpi));
      const std::optional<std::string> zpl = zpl::nativeZpl(settings);
      ASSERT_TRUE(zpl);
      const std::vector<std::string> labels = zplLabels(*zpl);
      ASSERT_EQ(labels.size(), 1u);
      testing::expectCleanFields(labels[0]);
      const auto size = singleSizeFor(settings);
      ASSERT_TRUE(size && size->hasSize());
      const SizeReport report = workspaceReport(settings, size, std::nullopt, std::nullopt);
      // The label the readout states: the symbol's width, or its caption's where that is wider.
      ASSERT_TRUE(report.captionedLabel);
      EXPECT_EQ(zplNumber(labels[0], "^PW"), report.captionedLabel->widthPx);
      EXPECT_EQ(zplNumber(labels[0], "^LL"), report.captionedLabel->heightPx);
      EXPECT_GE(*zplNumber(labels[0], "^LL"), size->drawn.heightPx);
      // The X-dimension of 0.33 mm in whole printer dots. The barcode command's module number must
      // match it exactly at each DPI.
      const std::int64_t m = Dpi::moduleDots(0.33, dpi);
      EXPECT_EQ(zplNumber(labels[0], c.command), m) << labels[0];
      // In ^BX the value after the module size is the quality level, and 200 selects ECC 200.
      if (c.symbology == Symbology::dataMatrix) {
        // The size Kelm chose is the size the printer draws.
        EXPECT_NE(labels[0].find("^BXN," + std::to_string(m) + ",200,"), std::string::npos);
      }
    }
  }
}

// A 5.6 mm Data Matrix's caption is not wrapped to the symbol's width (a line or two of one
// character, or a ^FB field that shows only the first few): it stands on lines of 12 characters,
// every character sent, the label widened to hold them (under 20 mm, not 80).
TEST(ZplNative, ANarrowSymbolsCaptionIsSentWholeOnLinesOfTwelve) {
  // Twenty digits at 0.254 mm modules and 300 DPI give a Data Matrix about 5.6 mm wide, far
  // narrower than its caption.
  const std::string payload = "11234567890123456789";
  const AppSettings settings = singleCode(Symbology::dataMatrix, payload, 300, 0.254);
  const std::vector<std::string> labels = zplLabels(*zpl::nativeZpl(settings));
  ASSERT_EQ(labels.size(), 1u);
  const std::string& label = labels[0];
  // ^PW is in dots, so dots / 300 × 25.4 gives millimetres.
  const double widthMm = static_cast<double>(*zplNumber(label, "^PW")) / 300 * 25.4;
  // The lower bound is 12 × 1233 / 2048 × 2.2 ≈ 15.9 mm, just enough for one full 12-character
  // line.
  EXPECT_GT(widthMm, 12 * 1233.0 / 2048 * 2.2);  // 12 cells of 2.2 mm type
  EXPECT_LT(widthMm, 20);
  EXPECT_LT(static_cast<double>(*zplNumber(label, "^LL")) / 300 * 25.4, 20);
  // Each ^A0N text field holds one caption line, and its data runs from just after ^FD up to the
  // next ^FS.
  std::vector<std::string> lines;
  for (std::size_t at = label.find("^A0N"); at != std::string::npos;
       at = label.find("^A0N", at + 1)) {
    const std::size_t data = label.find("^FD", at) + 3;
    lines.push_back(label.substr(data, label.find("^FS", data) - data));
  }
  // The 20 characters break after the twelfth: 12 characters on the first line and the remaining 8
  // on the second.
  EXPECT_EQ(lines, (std::vector<std::string>{"112345678901", "23456789"}));
}

TEST(ZplNative, Gs1128CarriesFnc1AfterVariableLengthValues) {
  const AppSettings settings =
      singleCode(Symbology::gs1_128, "(01)80614141123458(10)AB-12(21)6789", 300, 0.33);
  const std::string zpl = *zpl::nativeZpl(settings);
  // ^BCN is Code 128 drawn in normal orientation.
  EXPECT_NE(zpl.find("^BCN,"), std::string::npos);
  // Mode N with the code sets zint chose: start C, FNC1, the GTIN and (10) in pairs, subset B for
  // the lot's letters, FNC1 after it, subset C again for (21).
  EXPECT_NE(zpl.find(",Y,N,N,N^FD>;>8018061414112345810>6AB->512>8216789^FS"), std::string::npos)
      << zpl;
}

// A combined label in either arrangement is one ZPL label. Its ^PW and ^LL come from
// combinedLabelReport, and it holds one QR command (^BQN) and one Code 128 command (^BCN).
TEST(ZplNative, CombinedLabelHasTheReadoutsOuterSize) {
  for (LabelArrangement arrangement : {LabelArrangement::stacked, LabelArrangement::sideBySide}) {
    const AppSettings settings = AppSettings{}.copyWith(
        {.mode = AppMode::combo, .arrangement = arrangement, .zplMode = ZplMode::native});
    const auto label = combinedLabelFor(settings);
    ASSERT_TRUE(label);
    const SizeReport report = combinedLabelReport(label);
    const std::vector<std::string> labels = zplLabels(*zpl::nativeZpl(settings));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(zplNumber(labels[0], "^PW"), report.size->widthPx);
    EXPECT_EQ(zplNumber(labels[0], "^LL"), report.size->heightPx);
    EXPECT_EQ(occurrences(labels[0], "^BQN"), 1u);
    EXPECT_EQ(occurrences(labels[0], "^BCN"), 1u);
  }
}

// A serial run is sent as one label that stores the layout and then one short label per item.
TEST(ZplNative, SerialRunStoresOneFormatAndSendsEachItemsData) {
  const AppSettings settings = AppSettings{}.copyWith(
      {.mode = AppMode::comboSerial, .batchCount = 30, .zplMode = ZplMode::native});
  const std::string zpl = *zpl::nativeZpl(settings);
  const std::vector<std::string> labels = zplLabels(zpl);
  // The first label defines the format; the other 30 are one per item.
  ASSERT_EQ(labels.size(), 31u);
  EXPECT_NE(labels[0].find("^DFR:KELMRUN.ZPL^FS"), std::string::npos);
  // The stored format leaves two fields, numbered by ^FN, for each item to fill.
  EXPECT_EQ(occurrences(labels[0], "^FN"), 2u);
  // The serial log records give each item's expected 2D payload in run order.
  const std::vector<SerialLogRecord> log =
      serialLogRecords(settings, buildBatchFor(settings), std::nullopt);
  ASSERT_EQ(log.size(), 30u);
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& item = labels[i + 1];
    testing::expectCleanFields(item);
    // Each item recalls the stored format and fills field 1. Its QR data begins with "MA,", which
    // is ZPL's QR prefix for error-correction level M and automatic input mode.
    EXPECT_TRUE(item.starts_with("^XA^XFR:KELMRUN.ZPL^FS^FN1^FD"));
    // The 2D payload in order; nothing of the layout is sent again.
    EXPECT_NE(item.find("MA," + *log[i].twoD + "^FS"), std::string::npos) << item;
    // No ^FO anywhere means no field position is sent again for an item.
    EXPECT_EQ(item.find("^FO"), std::string::npos);
  }
}

// The same stored-format scheme applies to single-symbol runs: a 2D run and a 1D run that uses the
// element-string format.
TEST(ZplNative, SingleCodeRunsSendEachItemsSymbolAndCaption) {
  const AppSettings base;
  const AppSettings runs[] = {
      base.copyWith({.mode = AppMode::twoDSerial, .batchCount = 3, .zplMode = ZplMode::native}),
      base.copyWith(
          {.mode = AppMode::oneDSerial,
           .data = base.data.copyWith({.sgtinFormat = SgtinFormat::elementString}),
           .batchCount = 3,
           .zplMode = ZplMode::native}),
  };
  for (const AppSettings& settings : runs) {
    SCOPED_TRACE(std::string(enumName(settings.mode)));
    const std::vector<std::string> labels = zplLabels(*zpl::nativeZpl(settings));
    const std::optional<Batch> batch = buildBatchFor(settings);
    ASSERT_EQ(labels.size(), batch->items.size() + 1);
    // The symbol and its caption, a field a line as the PNG breaks it.
    const std::size_t fields = occurrences(labels[0], "^FN");
    // At least the symbol field and one caption field.
    EXPECT_GE(fields, 2u);
    for (std::size_t i = 0; i < batch->items.size(); ++i) {
      testing::expectCleanFields(labels[i + 1]);
      // Each item fills exactly as many fields as the format names, so a caption that breaks
      // differently would show up here.
      EXPECT_EQ(occurrences(labels[i + 1], "^FN"), fields);
      // The caption ends in the item's running number.
      EXPECT_NE(labels[i + 1].find(batch->items[i].number + "^FS^XZ"), std::string::npos)
          << labels[i + 1];
    }
  }
}

// Returns the ZplError message, or "no refusal" when nativeZpl returns without throwing.
TEST(ZplNative, RefusesWhatThePrintersCommandsCannotDraw) {
  const auto refusal = [](const AppSettings& settings) {
    try {
      zpl::nativeZpl(settings);
    } catch (const zpl::ZplError& e) {
      return std::string(e.what());
    }
    return std::string("no refusal");
  };
  EXPECT_EQ(refusal(AppSettings{}.copyWith({.logoSideMm = 5, .zplMode = ZplMode::native})),
            "a logo cannot be drawn by the printer's barcode commands (zpl.mode=native); export "
            "the label as a graphic (zpl.mode=graphic) or set logo.sideMm=0");
  // A 1.0 mm module at 600 DPI is 1.0 / 25.4 × 600 ≈ 23.6 dots, which the message gives as 24,
  // outside the 1 to 10 dots the commands take.
  EXPECT_EQ(refusal(singleCode(Symbology::qrCode, "x", 600, 1.0)),
            "the X-dimension is 24 dots; the printer's barcode commands take modules of 1 to 10 "
            "dots (use zpl.mode=graphic)");
  EXPECT_EQ(refusal(singleCode(Symbology::qrCode, "x", 250, 0.5)),
            "a ZPL printer prints at 152, 203.2, 300 or 600 DPI (6, 8, 12 or 24 dots/mm); 250 DPI "
            "is none of them");
  const AppSettings gs1Qr = AppSettings{}.copyWith(
      {.data = AppSettings{}.data.copyWith({.sgtinFormat = SgtinFormat::elementString}),
       .zplMode = ZplMode::native});
  // These default settings with the element-string source produce a GS1 QR Code, which native mode
  // refuses.
  EXPECT_EQ(refusal(gs1Qr), "GS1 QR Code has no native ZPL form (^BQ has no FNC1); export it as "
                            "a graphic (zpl.mode=graphic)");
  // A label wider than ZPL's 32000 dots.
  const AppSettings wide = singleCode(Symbology::code128, std::string(60, 'A'), 600, 4.0);
  // A 4 mm module at 600 DPI is about 94 dots. Each Code 128 character takes 11 modules, so the 60
  // characters alone come to about 62,000 dots. Only the word "dots" in the message is checked.
  EXPECT_NE(refusal(wide).find("dots"), std::string::npos);
}

}  // namespace
}  // namespace kelm
