// ZPL draws what the readout states, inside the label: labels are drawn by a real ZPL renderer
// on a label of the file's own ^PW × ^LL and scanned with zxing-cpp; native Code 128 bars end a
// quiet zone inside the label's edge, and no graphic field reaches past ^PW or ^LL.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "formats/zpl/zpl_label.h"
#include "support/run_binary.h"
#include "support/scan.h"
#include "support/zpl_labels.h"
#include "support/symbol_square.h"
#include "support/zpl_render.h"

namespace kelm::cli {
namespace {

using testing::zplNumber;

QImage onWhite(const QImage& label) {
  QImage page(label.width() + 40, label.height() + 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.drawImage(20, 20, label);
  painter.end();
  return page;
}

// The last column of `image` holding a dark dot in rows [top, bottom), or -1.
int lastDarkColumn(const QImage& image, int top, int bottom) {
  const QImage grey = onWhite(image).convertToFormat(QImage::Format_Grayscale8);
  for (int x = grey.width() - 1; x >= 0; --x) {
    for (int y = top + 20; y < bottom + 20 && y < grey.height(); ++y) {
      if (grey.constScanLine(y)[x] < 128) return x - 20;
    }
  }
  return -1;
}

TEST(NativeZplTruth, Code128IsDrawnInTheCodeSetsTheReadoutCounts) {
  struct Case {
    std::vector<std::string> sets;
    std::string bytes;  // what a scanner reads, FNC1 as GS
    std::string aim;
  };
  const std::vector<std::string> gs1 = {"workspace.mode=oneD", "data.sgtinFormat=elementString"};
  const auto with = [](std::vector<std::string> sets, std::vector<std::string> more) {
    sets.insert(sets.end(), more.begin(), more.end());
    return sets;
  };
  // zebrash draws ">5" (CODE C after subset B) as the current subset's CODE B/A and stays in
  // subset B, against ZPL's table; the cases here keep to what it draws as a printer does.
  // Code128ModeN (tests/formats/zpl) reads every invocation code back by ZPL's table instead.
  const Case cases[] = {
      {with(gs1, {"data.serial=(7)"}), "0180614141123458" "21(7)", "]C1"},
      {with(gs1, {"data.lot=L(1)", "data.serial=AB"}),
       "0180614141123458" "10L(1)\x1D" "21AB", "]C1"},
      {with(gs1, {"data.lot=A>B", "data.serial=X"}), "0180614141123458" "10A>B\x1D" "21X", "]C1"},
      {{"workspace.mode=oneD", "workspace.oneDSymbology=code128", "data.kind=rawText",
        "data.rawText=12345678 ok"},
       "12345678 ok", "]C0"},
  };
  for (const Case& c : cases) {
    for (const char* dpi : {"152", "203.2", "300", "600"}) {
      SCOPED_TRACE(c.bytes + " at " + dpi);
      std::vector<std::string> args{"export", "-o", "-", "--format", "zpl", "--set",
                                    "zpl.mode=native", "--set", "print.xDimensionMm=0.254",
                                    "--set", std::string("print.dpi=") + dpi};
      for (const std::string& set : c.sets) {
        args.push_back("--set");
        args.push_back(set);
      }
      const testing::ChildOutcome r = testing::runBinary(KELM_BINARY, args);
      ASSERT_EQ(r.status, kExitOk) << r.err;
      const std::vector<std::string> labels = testing::zplLabels(r.out);
      ASSERT_EQ(labels.size(), 1u);
      const std::int64_t width = *zplNumber(labels[0], "^PW");
      const std::int64_t height = *zplNumber(labels[0], "^LL");
      const int dotsPerMm = zpl::dotsPerMm(std::stod(dpi));
      const std::vector<QImage> drawn = testing::renderZpl(r.out, width, height, dotsPerMm);
      ASSERT_EQ(drawn.size(), 1u);
      const test::Scan scan = test::scan(onWhite(drawn[0]), ZXing::BarcodeFormat::Code128);
      ASSERT_TRUE(scan.valid) << labels[0];
      EXPECT_EQ(scan.symbologyIdentifier, c.aim);
      EXPECT_EQ(scan.bytes, c.bytes);
      // The bars end where the readout's width leaves its 10-module quiet zone.
      // Only the bars' rows: the caption below is the label's own.
      const std::int64_t module = *zplNumber(labels[0], "^BY");
      const std::string_view field(labels[0]);
      const auto top = static_cast<int>(*zplNumber(field.substr(field.find("^FO")), ","));
      const auto bars = static_cast<int>(*zplNumber(labels[0], "^BCN,"));
      const int last = lastDarkColumn(drawn[0], top, top + bars);
      EXPECT_LE(last, width - 10 * module) << labels[0];
      EXPECT_GT(last, width - 12 * module) << labels[0];
    }
  }
}

TEST(GraphicZplTruth, NoFieldReachesPastTheLabel) {
  struct Case {
    std::string symbology;
    std::string mode;
    ZXing::BarcodeFormat format;
  };
  const Case cases[] = {
      {"dataMatrix", "twoD", ZXing::BarcodeFormat::DataMatrix},
      {"qrCode", "twoD", ZXing::BarcodeFormat::QRCode},
      {"code128", "oneD", ZXing::BarcodeFormat::Code128},
  };
  for (const Case& c : cases) {
    for (const char* dpi : {"152", "203.2", "300"}) {
      for (const char* x : {"0.254", "0.33"}) {
        SCOPED_TRACE(c.symbology + " at " + dpi + " DPI, X " + x);
        std::vector<std::string> args{"export", "-o", "-", "--format", "zpl", "--set",
                                      "print.xDimensionMm=" + std::string(x), "--set",
                                      std::string("print.dpi=") + dpi, "--set",
                                      "workspace.mode=" + c.mode, "--set", "data.kind=rawText",
                                      "--set", "data.rawText=KELM0042", "--set",
                                      (c.mode == "twoD" ? "workspace.twoDSymbology="
                                                        : "workspace.oneDSymbology=") +
                                          c.symbology};
        const testing::ChildOutcome r = testing::runBinary(KELM_BINARY, args);
        ASSERT_EQ(r.status, kExitOk) << r.err;
        const std::vector<std::string> labels = testing::zplLabels(r.out);
        ASSERT_EQ(labels.size(), 1u);
        const std::string& label = labels[0];
        const std::int64_t width = *zplNumber(label, "^PW");
        const std::int64_t height = *zplNumber(label, "^LL");
        for (std::size_t at = label.find("^FO"); at != std::string::npos;
             at = label.find("^FO", at + 1)) {
          const std::string_view field = std::string_view(label).substr(at);
          if (field.substr(0, field.find("^FS")).find("^GFA,") == std::string_view::npos) continue;
          const std::int64_t left = *zplNumber(field, "^FO");
          const std::int64_t top = *zplNumber(field, ",");
          const std::string_view gf = field.substr(field.find("^GFA,") + 5);
          const std::int64_t total = *zplNumber(gf, "");
          const std::string_view rest = gf.substr(gf.find(',') + 1);
          const std::int64_t rowBytes = *zplNumber(rest.substr(rest.find(',') + 1), "");
          EXPECT_LE(left + 8 * rowBytes, width) << label.substr(0, 80);
          EXPECT_LE(top + total / rowBytes, height) << label.substr(0, 80);
        }
        const std::vector<QImage> drawn =
            testing::renderZpl(r.out, width, height, zpl::dotsPerMm(std::stod(dpi)));
        ASSERT_EQ(drawn.size(), 1u);
        // A 2D code is aimed at its own square: a detector takes the caption's glyphs below for
        // modules.
        const QImage aimed =
            c.mode == "twoD" ? testing::symbolSquare(drawn[0], static_cast<int>(width)) : drawn[0];
        const test::Scan scan = test::scan(onWhite(aimed), c.format);
        EXPECT_TRUE(scan.valid);
        EXPECT_EQ(scan.text, "KELM0042");
      }
    }
  }
}

// The printer's settings (darkness, speed, media, quantity) change how the printer runs, never
// what it draws: rendered, each label is the same dots as without them and reads the same GS1
// data with its AIM identifier, in both ZPL modes.
TEST(ZplTruth, PrinterSettingsLeaveTheDrawingAlone) {
  const std::vector<std::string> settings = {
      "printer.darkness=-4", "printer.speed=6", "printer.mediaType=thermalTransfer",
      "printer.mediaTracking=continuous", "printer.quantity=2"};
  for (const char* mode : {"native", "graphic"}) {
    SCOPED_TRACE(mode);
    const auto exported = [&](bool withSettings) {
      std::vector<std::string> args{"export", "-o", "-", "--format", "zpl", "--set",
                                    std::string("zpl.mode=") + mode, "--set",
                                    "workspace.mode=oneD", "--set",
                                    "data.sgtinFormat=elementString"};
      for (const std::string& set : withSettings ? settings : std::vector<std::string>{}) {
        args.push_back("--set");
        args.push_back(set);
      }
      const testing::ChildOutcome r = testing::runBinary(KELM_BINARY, args);
      EXPECT_EQ(r.status, kExitOk) << r.err;
      return r.out;
    };
    const std::string plain = exported(false);
    const std::string controlled = exported(true);
    ASSERT_NE(controlled.find("^MD-4"), std::string::npos) << controlled.substr(0, 200);
    ASSERT_NE(controlled.find("^PQ2"), std::string::npos);
    const std::vector<std::string> labels = testing::zplLabels(plain);
    ASSERT_FALSE(labels.empty());
    const std::int64_t width = *zplNumber(labels[0], "^PW");
    const std::int64_t height = *zplNumber(labels[0], "^LL");
    const int dotsPerMm = zpl::dotsPerMm(300);
    const std::vector<QImage> before = testing::renderZpl(plain, width, height, dotsPerMm);
    const std::vector<QImage> after = testing::renderZpl(controlled, width, height, dotsPerMm);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_GE(after.size(), 1u);
    EXPECT_EQ(after[0].convertToFormat(QImage::Format_Grayscale8),
              before[0].convertToFormat(QImage::Format_Grayscale8));
    const test::Scan scan = test::scan(onWhite(after[0]), ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(scan.valid);
    EXPECT_EQ(scan.symbologyIdentifier, "]C1");
    EXPECT_EQ(scan.bytes, "0180614141123458" "216789");
  }
}

}  // namespace
}  // namespace kelm::cli
