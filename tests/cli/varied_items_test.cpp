// A list run whose items differ in length: every code is sized for the run's largest item, so on
// the sheet PDF every code reads back, and in native ZPL every label is wide enough for its code
// (the labels drawn by a real ZPL renderer scan to their items).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/pdf_pages.h"
#include "support/run_kelm.h"
#include "support/temp_dir.h"
#include "support/zpl_labels.h"
#include "support/zpl_render.h"

namespace kelm {
namespace {

// No serial is a lone character after the run of digits before it: the ZPL renderer drops a
// field's last character when it stands alone after a subset change (">61"), which a printer
// draws.
const std::vector<std::string> kSerials = {"12", "ABCDEFGHIJKLMNOPQRST", "A2", "34",
                                           "BBCDEFGHIJKLMNOPQRST", "B4"};

std::vector<std::string> listRun(const testing::TempDir& dir, const std::string& mode) {
  std::string list = "serial\n";
  for (const std::string& serial : kSerials) list += serial + "\n";
  testing::writeText(dir / "v.csv", list);
  return {"--set", "workspace.mode=" + mode, "--set", "serialization.source=list", "--set",
          "serialization.listPath=" + (dir / "v.csv").string(), "--set",
          "print.xDimensionMm=0.25", "--set", "print.dpi=203.2", "--set",
          "data.sgtinFormat=elementString"};
}

// Every code zxing-cpp finds on the image, as text.
std::multiset<std::string> everyCode(const QImage& image, ZXing::BarcodeFormats formats) {
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  const ZXing::ImageView view(pixels.constBits(), pixels.width(), pixels.height(),
                              ZXing::ImageFormat::BGRX, static_cast<int>(pixels.bytesPerLine()));
  std::multiset<std::string> texts;
  for (const ZXing::Result& r :
       ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(formats).setTryHarder(true)))
    texts.insert(r.text());
  return texts;
}

std::multiset<std::string> expectedTexts(const std::string& prefix) {
  std::multiset<std::string> texts;
  for (const std::string& serial : kSerials) texts.insert(prefix + serial);
  return texts;
}

TEST(VariedItems, EveryCodeOfTheSheetReadsBack) {
  const testing::TempDir dir;
  std::vector<std::string> args = {"export", "-o", (dir / "v.pdf").string()};
  const std::vector<std::string> run = listRun(dir, "oneDSerial");
  args.insert(args.end(), run.begin(), run.end());
  const auto result = testing::runKelm(args);
  ASSERT_EQ(result.status, 0) << result.err;
  const QImage page = test::rasterisedPage(dir / "v-0001.pdf", 1, 300);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(everyCode(page, ZXing::BarcodeFormat::Code128),
            expectedTexts("01806141411234582" "1"));
}

TEST(VariedItems, EveryNativeZplLabelHoldsItsWholeCode) {
  const testing::TempDir dir;
  const std::string out = (dir / "v.zpl").string();
  std::vector<std::string> args = {"export", "--set", "zpl.mode=native", "-o", out};
  const std::vector<std::string> run = listRun(dir, "oneDSerial");
  args.insert(args.end(), run.begin(), run.end());
  const auto result = testing::runKelm(args);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string zpl = testing::readText(out);
  const std::vector<std::string> labels = testing::zplLabels(zpl);
  ASSERT_EQ(labels.size(), kSerials.size() + 1);  // the stored format first
  const std::vector<QImage> drawn = testing::renderZpl(zpl, *testing::zplNumber(labels[0], "^PW"),
                                                       *testing::zplNumber(labels[0], "^LL"), 8);
  ASSERT_EQ(drawn.size(), kSerials.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(kSerials[i]);
    // Both quiet zones inside the label: its first and last columns are white.
    const QImage label = drawn[i].convertToFormat(QImage::Format_Grayscale8);
    for (const int x : {0, label.width() - 1}) {
      for (int y = 0; y < label.height(); ++y)
        ASSERT_GT(qGray(label.pixel(x, y)), 128) << "ink at the label's edge, x = " << x;
    }
    const test::Scan scan = test::scan(drawn[i], ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(scan.valid);
    EXPECT_EQ(scan.text, "01806141411234582" "1" + kSerials[i]);
  }
}

}  // namespace
}  // namespace kelm
