// What kelm draws for a continued run is the run the register issued it: whichever writer draws
// it (the dot raster as a graphic field, a PDF sheet), the codes read back are the next numbers
// of the GTIN, and the register lists them as that job's. (The printer's own commands are read
// back as text by the register's tests.)
#include <gtest/gtest.h>

#include "support/scan.h"  // zxing-cpp, with its UTF-8 text

#include <QImage>
#include <set>
#include <string>
#include <vector>

#include "register/serial_register.h"
#include "support/pdf_pages.h"
#include "support/run_kelm.h"
#include "support/temp_dir.h"
#include "support/zpl_labels.h"
#include "support/zpl_render.h"

namespace kelm {
namespace {

constexpr const char* kElementPrefix = "0180614141123458" "21";

std::set<std::string> codesOn(const QImage& image) {
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  const ZXing::ImageView view(pixels.constBits(), pixels.width(), pixels.height(),
                              ZXing::ImageFormat::BGRX, static_cast<int>(pixels.bytesPerLine()));
  std::set<std::string> texts;
  for (const ZXing::Result& r : ZXing::ReadBarcodes(
           view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::Code128).setTryHarder(true)))
    texts.insert(r.text());
  return texts;
}

std::set<std::string> expected(int first, int count) {
  std::set<std::string> texts;
  for (int n = first; n < first + count; ++n) {
    std::string serial = std::to_string(n);
    serial.insert(0, 5 - serial.size(), '0');
    texts.insert(kElementPrefix + serial);
  }
  return texts;
}

// Every code the written file shows, read back by the ZPL renderer or poppler and zxing-cpp.
std::set<std::string> codesIn(const std::string& file) {
  std::set<std::string> texts;
  if (file.ends_with(".pdf")) return codesOn(test::rasterisedPage(file, 1, 300));
  const std::string zpl = testing::readText(file);
  const std::vector<std::string> labels = testing::zplLabels(zpl);
  if (labels.empty()) return texts;
  for (const QImage& label : testing::renderZpl(zpl, *testing::zplNumber(labels[0], "^PW"),
                                                *testing::zplNumber(labels[0], "^LL"), 8)) {
    const std::set<std::string> found = codesOn(label);
    texts.insert(found.begin(), found.end());
  }
  return texts;
}

TEST(RegisteredRun, EveryWriterDrawsTheSerialsTheRegisterIssued) {
  const testing::TempDir dir;
  const std::string book = (dir / "register.sqlite").string();
  const std::vector<std::string> files = {"graphic.zpl", "sheet.pdf", "again.zpl"};
  constexpr int kCount = 3;
  int next = 1;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string out = (dir / file).string();
    const auto result = testing::runKelm(
        {"export", "--register", book, "--set", "workspace.mode=oneDSerial", "--set",
         "serialization.count=" + std::to_string(kCount), "--set", "serialization.continue=true",
         "--set", "data.sgtinFormat=elementString", "--set", "print.xDimensionMm=0.25", "--set",
         "print.dpi=203.2", "--set", "zpl.mode=graphic", "-o", out});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(codesIn(out), expected(next, kCount));

    std::set<std::string> recorded;
    reg::SerialRegister records = reg::SerialRegister::open(book);
    const auto jobs = records.jobs();
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().state, "done");
    records.forEachSerial({.job = jobs.back().id}, [&](const reg::SerialRecord& s) {
      recorded.insert(kElementPrefix + s.serial);
    });
    EXPECT_EQ(recorded, expected(next, kCount));
    next += kCount;
  }
}

}  // namespace
}  // namespace kelm
