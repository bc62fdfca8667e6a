// kelm export -o x.zpl: both modes written, each refusal one clear line and no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_kelm.h"
#include "support/temp_dir.h"
#include "support/zpl_labels.h"

namespace kelm {
namespace {

using testing::zplLabels;

TEST(ZplCommand, ExportWritesZplInBothModes) {
  const testing::TempDir dir;
  // Each mode must write exactly one label. Only the graphic mode may contain ^GFA, the ZPL
  // graphic field, and that is how the test tells the modes apart.
  for (const std::string mode : {"graphic", "native"}) {
    const std::string out = (dir / ("label-" + mode + ".zpl")).string();
    const auto result = testing::runKelm({"export", "--set", "workspace.mode=combo", "--set",
                                          "zpl.mode=" + mode, "-o", out});
    EXPECT_EQ(result.status, 0) << result.err;
    std::ifstream file(out, std::ios::binary);
    // The empty braces are the end iterator, deduced from the type of the first argument.
    const std::string zpl((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(zplLabels(zpl).size(), 1u);
    EXPECT_EQ(zpl.find("^GFA") != std::string::npos, mode == "graphic");
  }
}

TEST(ZplCommand, RefusalsAreOneClearLine) {
  const testing::TempDir dir;
  const std::string out = (dir / "x.zpl").string();
  // 250 DPI is none of the printer resolutions, so export exits 1 with the whole message on one
  // line.
  const auto badDpi = testing::runKelm({"export", "--set", "print.dpi=250", "-o", out});
  EXPECT_EQ(badDpi.status, 1);
  EXPECT_EQ(badDpi.err, "kelm export: a ZPL printer prints at 152, 203.2, 300 or 600 DPI (6, 8, "
                        "12 or 24 dots/mm); 250 DPI is none of them\n");
  const auto logo = testing::runKelm(
      {"export", "--set", "logo.sideMm=4", "--set", "zpl.mode=native", "-o", out});
  EXPECT_EQ(logo.status, 1);
  EXPECT_EQ(logo.err, "kelm export: a logo cannot be drawn by the printer's barcode commands "
                      "(zpl.mode=native); export the label as a graphic (zpl.mode=graphic) or set "
                      "logo.sideMm=0\n");
  // A combined label with 700 mm of padding: 33,000 dots wide at 600 DPI.
  const auto wide = testing::runKelm({"export", "--set", "workspace.mode=combo", "--set",
                                      "label.paddingMm=700", "--set", "print.dpi=600", "--set",
                                      "print.xDimensionMm=0.25", "--set",
                                      "zpl.mode=native", "-o", out});
  EXPECT_EQ(wide.status, 1);
  EXPECT_NE(wide.err.find("a ZPL label (^PW) is at most 32000 dots wide"), std::string::npos)
      << wide.err;
  // All three refusals wrote to the same path, so its absence shows that none of them left a file.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace kelm
