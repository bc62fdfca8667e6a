// Grades of Kelm's own prints damaged by stated amounts: each expected grade follows from the
// damage done, not from the grader.
#include <gtest/gtest.h>

#include "verify/codeword_map.h"
#include "verify/print_grade.h"
#include "verify/verify_files.h"
#include "verify_prints.h"

namespace kelm {
namespace {

// A Data Matrix and a QR Code at 600 DPI: 12 dots a module.
AppSettings matrixDesign(Symbology symbology) {
  return AppSettings{}.copyWith({.mode = AppMode::twoD,
                                 .twoDSymbology = symbology,
                                 .data = DataSourceInput{}.copyWith({.sgtinFormat = SgtinFormat::elementString}),
                                 .ecLevel = QrEcLevel::medium,
                                 .dpi = 600,
                                 .xDimensionMm = 0.508});
}
AppSettings linearDesign() {
  return AppSettings{}.copyWith({.mode = AppMode::oneD,
                                 .oneDSymbology = Symbology::gs1_128,
                                 .data = DataSourceInput{}.copyWith({.sgtinFormat = SgtinFormat::elementString}),
                                 .dpi = 600,
                                 .xDimensionMm = 0.508});
}

// The one code of a page, verified and graded.
VerifiedCode verifiedOnly(const GrayImage& page) {
  std::vector<VerifiedCode> codes = verifyPage(page, {"print.png", 1}, true);
  std::erase_if(codes, [](const VerifiedCode& c) { return !c.code.readable; });
  EXPECT_EQ(codes.size(), 1u);
  return codes.empty() ? VerifiedCode{} : codes.front();
}

double parameter(const VerifiedCode& code, const std::string& name) {
  EXPECT_TRUE(code.grade);
  if (!code.grade) return -1;
  const GradedValue* p = code.grade->find(name);
  EXPECT_NE(p, nullptr) << name;
  return p ? p->value : -1;
}
double gradeOf(const VerifiedCode& code, const std::string& name) {
  if (!code.grade) return -1;
  const GradedValue* p = code.grade->find(name);
  return p && p->grade ? *p->grade : -1;
}

TEST(PrintGrade, UndamagedPrintsGradeA) {
  for (const AppSettings& design :
       {matrixDesign(Symbology::dataMatrix), matrixDesign(Symbology::qrCode), linearDesign()}) {
    const VerifiedCode code = verifiedOnly(test::printOf(design));
    ASSERT_TRUE(code.grade);
    EXPECT_EQ(PrintGrade::letter(code.grade->overall), "A") << code.code.format;
    ASSERT_TRUE(code.measurement);
    ASSERT_TRUE(code.measurement->xDimensionMm);
    EXPECT_NEAR(*code.measurement->xDimensionMm, 0.508, 0.01) << code.code.format;
    EXPECT_TRUE(code.measurement->quietZonesEnough()) << code.code.format;
  }
}

// Black and white printed at stated reflectances (of 255): symbol contrast is light − dark.
TEST(PrintGrade, SymbolContrastGradesAtEachBoundary) {
  struct Case {
    int dark, light;
    double grade;
  };
  const Case cases[] = {{48, 230, 4}, {89, 230, 3}, {127, 230, 2}, {178, 230, 1}};
  for (const AppSettings& design : {matrixDesign(Symbology::dataMatrix), linearDesign()}) {
    const GrayImage print = test::printOf(design);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.dark) + "/" + std::to_string(c.light));
      const VerifiedCode code = verifiedOnly(test::withReflectances(print, c.dark, c.light));
      EXPECT_NEAR(parameter(code, "symbol contrast"), (c.light - c.dark) / 255.0, 0.01);
      EXPECT_EQ(gradeOf(code, "symbol contrast"), c.grade);
    }
  }
}

// Every module of N codewords of the first block inverted: N codewords in error, and unused
// error correction is 1 − 2N / (its error-correction codewords − those kept against misdecode).
TEST(PrintGrade, UnusedErrorCorrectionCountsTheCodewordsFlipped) {
  for (const Symbology symbology : {Symbology::dataMatrix, Symbology::qrCode}) {
    const GrayImage print = test::printOf(matrixDesign(symbology));
    const FoundCode found = findCodes(print).front();
    const auto grid = matrixGrid(print, found, darkLightThreshold(print));
    ASSERT_TRUE(grid);
    const auto map = symbology == Symbology::qrCode ? qrCodewordMap((grid->columns - 17) / 4, QrEcLevel::medium)
                                                    : dataMatrixCodewordMap(grid->columns);
    ASSERT_TRUE(map);
    const double capacity = map->eccPerBlock[0] - map->misdecodeProtection[0];
    for (int flipped : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::string(label(symbology)) + ", " + std::to_string(flipped) + " codewords");
      GrayImage damaged = print;
      std::vector<int> chosen;
      for (int c = 0; c < map->codewords() && static_cast<int>(chosen.size()) < flipped; ++c) {
        if (map->blockOf[c] == 0) chosen.push_back(c);
      }
      for (int row = 0; row < grid->rows; ++row) {
        for (int column = 0; column < grid->columns; ++column) {
          const int codeword = map->codewordOf[static_cast<std::size_t>(row) * grid->columns + column];
          if (std::find(chosen.begin(), chosen.end(), codeword) == chosen.end()) continue;
          const PagePoint centre = grid->centreOf(column, row);
          const double half = std::hypot(grid->across.x, grid->across.y) / 2;
          const std::uint8_t inverted = print.at(int(centre.x), int(centre.y)) < 128 ? 255 : 0;
          test::fill(damaged, std::round(centre.x - half), std::round(centre.y - half), std::round(centre.x + half),
                     std::round(centre.y + half), inverted);
        }
      }
      const VerifiedCode code = verifiedOnly(damaged);
      EXPECT_NEAR(parameter(code, "unused error correction"), 1.0 - 2.0 * flipped / capacity, 1e-9);
    }
  }
}

// Dark modules grown by one dot on each side of 12-dot modules: 2/12 of a module wider.
TEST(PrintGrade, PrintGrowthIsMeasuredInFractionsOfAModule) {
  const GrayImage print = test::printOf(matrixDesign(Symbology::qrCode));
  const struct {
    int pixels;
    double growth;
  } cases[] = {{0, 0.0}, {1, 2.0 / 12}, {-1, -2.0 / 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels);
    const VerifiedCode code = verifiedOnly(c.pixels == 0 ? print : test::grown(print, c.pixels));
    EXPECT_NEAR(parameter(code, "print growth (horizontal)"), c.growth, 0.03);
    EXPECT_NEAR(parameter(code, "print growth (vertical)"), c.growth, 0.03);
    EXPECT_EQ(gradeOf(code, "unused error correction"), 4.0);
  }
}

// Stretched 10% across: axial non-uniformity 0.1 / 1.05 = 0.095, grade C (≤ 0.10). Turned 5°:
// the grid follows it, so axial and grid non-uniformity stay A. Blurred over half a module: the
// modules' contrast falls, it still reads.
TEST(PrintGrade, StretchedTurnedAndBlurredImages) {
  const GrayImage print = test::printOf(matrixDesign(Symbology::dataMatrix));
  const VerifiedCode stretched = verifiedOnly(test::transformed(print, 1.10, 0));
  EXPECT_NEAR(parameter(stretched, "axial non-uniformity"), 0.10 / 1.05, 0.01);
  EXPECT_EQ(gradeOf(stretched, "axial non-uniformity"), 2.0);
  const VerifiedCode turned = verifiedOnly(test::transformed(print, 1.0, 5));
  EXPECT_LT(parameter(turned, "axial non-uniformity"), 0.02);
  EXPECT_EQ(gradeOf(turned, "grid non-uniformity"), 4.0);
  EXPECT_EQ(gradeOf(turned, "unused error correction"), 4.0);
  const VerifiedCode blurred = verifiedOnly(test::blurred(print, 3));
  EXPECT_TRUE(blurred.code.readable);
  EXPECT_EQ(gradeOf(blurred, "unused error correction"), 4.0);
}

// A bar printed 3 modules left of a GS1-128's first bar leaves a quiet zone of 3X, under 10X.
TEST(PrintGrade, AnIntrudedQuietZoneIsMeasured) {
  GrayImage print = test::printOf(linearDesign());
  const VerifiedCode clean = verifiedOnly(print);
  ASSERT_TRUE(clean.measurement);
  const double x = clean.measurement->modulePx;
  const double left = std::min(clean.code.corners[0].x, clean.code.corners[3].x);
  const double top = std::min(clean.code.corners[0].y, clean.code.corners[1].y);
  test::fill(print, left - 4 * x, top - 200, left - 3 * x, top + 200, 0);
  const VerifiedCode intruded = verifiedOnly(print);
  ASSERT_TRUE(intruded.measurement);
  const QuietZone& zone = intruded.measurement->quietZones.front();
  EXPECT_EQ(zone.side, "left");
  EXPECT_NEAR(zone.modules, 3.0, 0.3);
  EXPECT_FALSE(zone.enough());
  EXPECT_TRUE(intruded.measurement->quietZones.back().enough());
}

}  // namespace
}  // namespace kelm
