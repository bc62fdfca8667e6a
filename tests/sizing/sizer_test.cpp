#include <gtest/gtest.h>

#include <cmath>

#include "models/errors.h"
#include "sizing/dpi.h"
#include "sizing/linear_metrics.h"
#include "sizing/logo_ec.h"
#include "sizing/sizer.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/encoder_error.h"

namespace kelm {
namespace {

EncodeConfig config(Symbology symbology, std::string data, QrEcLevel level = QrEcLevel::medium) {
  return EncodeConfig{.symbology = symbology, .data = std::move(data), .ecLevel = level};
}

const std::string kDefaultLink = "https://id.gs1.org/01/80614141123458/21/6789";

TEST(Dpi, ModuleDotsSnapsToWholeDotsAtLeastOne) {
  EXPECT_EQ(Dpi::moduleDots(0.5, 300), 6);
  EXPECT_EQ(Dpi::moduleDots(0.01, 300), 1);
  EXPECT_EQ(Dpi::moduleDots(0.254, 300), 3);
  EXPECT_EQ(Dpi::moduleDots(0.25, 203), 2);
  EXPECT_EQ(Dpi::moduleDots(0.5, 0), 1);
  EXPECT_EQ(Dpi::moduleDots(std::nan(""), 300), 1);
  EXPECT_EQ(Dpi::moduleDots(1e300, 300), 2147483647);
}

TEST(PhysicalSize, TextForms) {
  const PhysicalSize s = PhysicalSize::fromModules(37, 37, 6, 300);
  EXPECT_DOUBLE_EQ(s.widthMm, 18.796);
  EXPECT_EQ(s.mm(), "18.80 × 18.80 mm");
  EXPECT_EQ(s.inch(), "0.740 × 0.740 in");
  EXPECT_EQ(s.px(), "222 × 222 px");
}

TEST(Sizer, QrVersionsAndOverflow) {
  struct Case {
    QrEcLevel level;
    std::size_t bytes;
    std::string versionLabel;
    std::int64_t outerPx;
  };
  const std::vector<Case> cases{
      {QrEcLevel::low, 17, "Version 1 · 21×21 modules", 29 * 6},
      {QrEcLevel::low, 18, "Version 2 · 25×25 modules", 33 * 6},
      {QrEcLevel::low, 2953, "Version 40 · 177×177 modules", 185 * 6},
      {QrEcLevel::high, 7, "Version 1 · 21×21 modules", 29 * 6},
      {QrEcLevel::high, 8, "Version 2 · 25×25 modules", 33 * 6},
      {QrEcLevel::medium, 0, "Version 1 · 21×21 modules", 29 * 6},
  };
  for (const auto& c : cases) {
    const SizeResult r =
        Sizer::compute(config(Symbology::qrCode, std::string(c.bytes, 'a'), c.level));
    EXPECT_EQ(r.versionLabel, c.versionLabel) << c.bytes;
    EXPECT_EQ(r.physical.widthPx, c.outerPx);
    EXPECT_EQ(r.physical.heightPx, c.outerPx);
    EXPECT_EQ(r.byteCount, static_cast<std::int64_t>(c.bytes));
    EXPECT_TRUE(r.fits);
    EXPECT_TRUE(r.warnings.empty());
  }

  for (auto [level, bytes, message] :
       {std::tuple{QrEcLevel::low, 2954, "Data exceeds QR capacity at EC L"},
        std::tuple{QrEcLevel::high, 1274, "Data exceeds QR capacity at EC H"}}) {
    const SizeResult r = Sizer::compute(config(Symbology::qrCode, std::string(bytes, 'a'), level));
    EXPECT_FALSE(r.fits);
    EXPECT_EQ(r.versionLabel, "—");
    EXPECT_EQ(r.physical, (PhysicalSize{.dpi = 300.0}));
    EXPECT_EQ(r.byteCount, bytes);
    EXPECT_FALSE(r.capacityBytes);
    EXPECT_FALSE(r.logo);
    EXPECT_EQ(r.warnings, std::vector<std::string>{message});
  }
}

TEST(Sizer, DefaultDigitalLinkIsVersion4At246Dots) {
  const SizeResult r = Sizer::compute(config(Symbology::qrCode, kDefaultLink));
  EXPECT_EQ(r.byteCount, 44);
  EXPECT_EQ(r.capacityBytes, 62);
  EXPECT_EQ(r.versionLabel, "Version 4 · 33×33 modules");
  EXPECT_EQ(r.physical.widthPx, 246);
  EXPECT_DOUBLE_EQ(r.physical.widthMm, 246 / 300.0 * 25.4);
  EXPECT_EQ(r.physical.mm(), "20.83 × 20.83 mm");
}

TEST(Sizer, DataMatrixSizesAndTheFixedCorrectionNote) {
  struct Case {
    std::size_t bytes;
    std::string label;
    std::int64_t capacity;
    std::string note;
  };
  const std::vector<Case> cases{
      {1, "Size 10×10", 1, "63%"},   {2, "Size 12×12", 3, "58%"},
      {10, "Size 16×16", 10, "50%"}, {16, "Size 18×18", 16, "44%"},
      {60, "Size 32×32", 60, "37%"}, {1556, "Size 144×144", 1556, "28%"},
  };
  for (const auto& c : cases) {
    const SizeResult r = Sizer::compute(config(Symbology::dataMatrix, std::string(c.bytes, 'x')));
    EXPECT_EQ(r.versionLabel, c.label);
    EXPECT_EQ(r.capacityBytes, c.capacity);
    EXPECT_EQ(r.warnings, std::vector<std::string>{"Data Matrix correction is fixed at " + c.note +
                                                   " (ECC 200) — not adjustable."});
  }
  const SizeResult tenByTen = Sizer::compute(config(Symbology::dataMatrix, "x"));
  EXPECT_EQ(tenByTen.physical.widthPx, 12 * 6);

  const SizeResult over = Sizer::compute(config(Symbology::dataMatrix, std::string(1557, 'x')));
  EXPECT_FALSE(over.fits);
  EXPECT_EQ(over.warnings, std::vector<std::string>{"Data exceeds the largest Data Matrix symbol"});
}

TEST(Sizer, DataMatrixNamesTheSymbolTheEncoderDraws) {
  // zint alone would draw the default link in 24×24; the size stated is forced on it instead.
  const SizeResult link = Sizer::compute(config(Symbology::dataMatrix, kDefaultLink));
  EXPECT_EQ(link.versionLabel, "Size 32×32");
  EXPECT_EQ(link.capacityBytes, 60);
  EXPECT_EQ(link.physical.widthPx, 34 * 6);
  EXPECT_EQ(link.drawn, link.physical);
  EXPECT_EQ(BarcodeFactory::dataMatrix(32).moduleCount(kDefaultLink), 32);

  // 278 bytes fit the 280 data codewords of 64×64 only when they need no byte-mode run: past
  // 249 bytes such a run takes three header codewords, so binary data goes one size up.
  const SizeResult text = Sizer::compute(config(Symbology::dataMatrix, std::string(278, 'a')));
  EXPECT_EQ(text.versionLabel, "Size 64×64");
  std::string binary;
  for (int i = 0; i < 278; ++i)
    binary += static_cast<char>(0x80 + (i * 37) % 128);
  const SizeResult wide = Sizer::compute(config(Symbology::dataMatrix, binary));
  ASSERT_TRUE(DataMatrixChoice::choose(binary));
  EXPECT_EQ(wide.versionLabel,
            "Size " + std::to_string(DataMatrixChoice::choose(binary)->size.size) + "×" +
                std::to_string(DataMatrixChoice::choose(binary)->size.size));
  EXPECT_EQ(DataMatrixChoice::choose(binary)->symbol.moduleCount(),
            DataMatrixChoice::choose(binary)->size.size);

  // Nothing to encode is a refusal, not a size.
  const SizeResult empty = Sizer::compute(config(Symbology::dataMatrix, ""));
  EXPECT_FALSE(empty.fits);
  EXPECT_EQ(empty.refusal,
            "Unable to encode \"\" (0 bytes), minimum length is 1 byte for Data Matrix Barcode");
  EXPECT_EQ(empty.physical.widthPx, 0);
}

TEST(LogoEc, TheSafeLogoHidesItsShareOfTheCorrectableCodewordsLessTwoModulesASide) {
  // 20 mm of symbol, 0.5 mm modules, every module a codeword module, level M, share 0.5:
  // 20 × √(0.15 × 0.5) − 4 × 0.5 = 3.48 mm, stated and applied rounded down to 3.4 mm.
  const LogoArea area{.symbolSideMm = 20, .moduleMm = 0.5, .codewordShare = 1, .correctable = 0.15};
  const LogoBudget b = LogoEc::evaluate(10, 0.5, area);
  EXPECT_DOUBLE_EQ(b.coverage, 0.25);
  EXPECT_DOUBLE_EQ(b.maxSafeMm, 3.4);
  EXPECT_DOUBLE_EQ(b.allowed, (b.maxSafeMm / 20) * (b.maxSafeMm / 20));
  EXPECT_FALSE(b.withinBudget());
  // A share above 0.6 hides no more; nothing safe is left when the margin eats it all, or
  // without a symbol.
  EXPECT_DOUBLE_EQ(LogoEc::evaluate(1, 1.0, area).maxSafeMm,
                   LogoEc::evaluate(1, 0.6, area).maxSafeMm);
  EXPECT_DOUBLE_EQ(LogoEc::evaluate(1, 0.01, area).maxSafeMm, 0.0);
  // 20 × √0.018 − 2 = 0.68 mm is 0.6 mm; 20 × √0.015 − 2 = 0.45 mm is under a module: no logo.
  EXPECT_DOUBLE_EQ(LogoEc::evaluate(1, 0.12, area).maxSafeMm, 0.6);
  const LogoBudget speck = LogoEc::evaluate(0.3, 0.1, area);
  EXPECT_DOUBLE_EQ(speck.maxSafeMm, 0.0);
  EXPECT_FALSE(speck.allowsLogo());
  EXPECT_FALSE(speck.withinBudget());
  EXPECT_DOUBLE_EQ(LogoEc::evaluate(1, std::nan(""), area).maxSafeMm, 0.0);
  EXPECT_DOUBLE_EQ(LogoEc::evaluate(10, 0.5, LogoArea{}).coverage, 0.0);
  // Exactly at the largest safe side is within the budget; a tenth of a millimetre more is not.
  EXPECT_TRUE(LogoEc::evaluate(b.maxSafeMm, 0.5, area).withinBudget());
  EXPECT_FALSE(LogoEc::evaluate(3.45, 0.5, area).withinBudget());
  EXPECT_FALSE((LogoBudget{.coverage = std::nan(""), .allowed = 0.1}).withinBudget());

  // Codeword modules: version 1 has 26 codewords in 441 modules, version 7 has 196 in 2025,
  // 10×10 Data Matrix 8 in 100.
  EXPECT_DOUBLE_EQ(LogoEc::qrCodewordShare(1), 208.0 / 441);
  EXPECT_DOUBLE_EQ(LogoEc::qrCodewordShare(7), 1568.0 / 2025);
  EXPECT_DOUBLE_EQ(LogoEc::dataMatrixCodewordShare(10, 8), 0.64);
}

TEST(Sizer, LogoBudgetAndItsWarning) {
  // The default link is version 4 (807 of 1089 modules carry codewords): 33 modules × 6 dots at
  // 300 DPI = 16.764 mm of symbol, 0.508 mm modules; largest safe logo 1.92 mm at M and 0.5,
  // 1.9 mm as stated and applied.
  EncodeConfig c = config(Symbology::qrCode, kDefaultLink);
  c.logoSideMm = 10;
  const SizeResult over = Sizer::compute(c);
  ASSERT_TRUE(over.logo);
  EXPECT_FALSE(over.logo->withinBudget());
  EXPECT_GT(16.764 * std::sqrt(0.15 * 0.5 * 807 / 1089) - 4 * 0.508, 1.92);
  EXPECT_DOUBLE_EQ(over.logo->maxSafeMm, 1.9);
  EXPECT_EQ(over.warnings,
            std::vector<std::string>{"Logo covers 35.6% of the symbol — over the 1.3% budget. "
                                     "Max safe logo ≈ 1.9 mm."});

  // The maximum shown is the limit, so typing it in stays within the budget.
  c.logoSideMm = std::stod(over.logo->maxSafeText());
  const SizeResult typed = Sizer::compute(c);
  EXPECT_TRUE(typed.logo->withinBudget());
  EXPECT_TRUE(typed.warnings.empty());
  c.logoSideMm = over.logo->maxSafeMm;
  EXPECT_TRUE(Sizer::compute(c).warnings.empty());

  // Data Matrix counts half its correction codewords: Reed–Solomon restores half as many as it
  // adds. The link is drawn in 32×32 (98 codewords of which 36 correct, 784 of 1024 modules).
  EncodeConfig dm = config(Symbology::dataMatrix, kDefaultLink);
  dm.logoSideMm = 1;
  dm.logoEcBudget = 1.0;
  const SizeResult dmResult = Sizer::compute(dm);
  EXPECT_GT(32 * 0.508 * std::sqrt(36.0 / 98 / 2 * 0.6 * 784 / 1024) - 4 * 0.508, 2.68);
  EXPECT_DOUBLE_EQ(dmResult.logo->maxSafeMm, 2.6);

  // Level L leaves the default link 0.23 mm, under a module: the budget allows no logo, and the
  // warning says so in words.
  c.ecLevel = QrEcLevel::low;
  c.logoSideMm = 3;
  const SizeResult low = Sizer::compute(c);
  EXPECT_FALSE(low.logo->allowsLogo());
  EXPECT_EQ(low.warnings, std::vector<std::string>{"Logo covers 4.1% of the symbol — its "
                                                   "error-correction budget allows no logo."});
  c.ecLevel = QrEcLevel::medium;

  c.logoSideMm = 0;
  EXPECT_FALSE(Sizer::compute(c).logo);
}

TEST(LinearMetrics, ModuleWidthsAreThoseOfTheDrawnSymbol) {
  struct Case {
    Symbology symbology;
    std::string payload;
    std::int64_t modules;
  };
  const std::vector<Case> cases{
      // Start C, four digit pairs, check, stop.
      {Symbology::code128, "12345678", 6 * 11 + 13},
      {Symbology::code128, "ABC", 5 * 11 + 13},
      // 13 modules per character with start and stop, no gap after the stop.
      {Symbology::code39, "ABC", 5 * 13 - 1},
      // Start C, FNC1, eleven digit pairs, check, stop.
      {Symbology::gs1_128, "(01)80614141123458(21)6789", 14 * 11 + 13},
      {Symbology::ean13, "4006381333931", 95},
      {Symbology::upcA, "036000291452", 95},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinearMetrics::moduleWidth(c.symbology, c.payload), c.modules) << c.payload;
    EXPECT_EQ(LinearMetrics::moduleWidth(c.symbology, c.payload),
              BarcodeFactory::build(c.symbology).moduleCount(c.payload));
  }
  try {
    LinearMetrics::moduleWidth(Symbology::qrCode, "x");
    ADD_FAILURE();
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(), "QR Code is not 1D");
  }
  EXPECT_THROW(LinearMetrics::moduleWidth(Symbology::code39, "abc"), EncoderError);
}

TEST(Sizer, LinearSizes) {
  // 167 modules and 10 modules of quiet zone a side at 6 dots.
  const SizeResult gs1 = Sizer::compute(config(Symbology::gs1_128, "(01)80614141123458(21)6789"));
  EXPECT_EQ(gs1.physical.widthPx, 1122);
  EXPECT_NEAR(gs1.physical.widthMm, 94.996, 1e-9);
  EXPECT_EQ(gs1.physical.heightPx, 177);
  EXPECT_NEAR(gs1.physical.heightMm, 14.986, 1e-9);
  EXPECT_EQ(gs1.versionLabel, "GS1-128 · 167 modules wide");
  EXPECT_EQ(gs1.byteCount, 26);
  EXPECT_FALSE(gs1.capacityBytes);
  EXPECT_TRUE(gs1.warnings.empty());
  // As drawn: the human-readable line and the quiet zones above and below the bars.
  EXPECT_EQ(gs1.drawn.widthPx, 1122);
  EXPECT_EQ(gs1.drawn.heightPx, 336);

  // The digits beside retail bars take whole dots outside them: ceil(0.18 × 177.17) = 32.
  const SizeResult ean = Sizer::compute(config(Symbology::ean13, "4006381333931"));
  EXPECT_EQ(ean.physical.widthPx, 570 + 32 + 2 * 66);
  EXPECT_TRUE(ean.warnings.empty());
  EXPECT_EQ(Sizer::compute(config(Symbology::upcA, "036000291452")).physical.widthPx,
            570 + 2 * 32 + 2 * 54);

  EncodeConfig thin = config(Symbology::code39, "A");
  thin.barHeightMm = 0.04;  // under half a dot
  EXPECT_EQ(Sizer::compute(thin).physical.heightPx, 0);
  EXPECT_EQ(Sizer::compute(thin).physical.heightMm, 0.0);

  EncodeConfig logo = config(Symbology::ean13, "4006381333931");
  logo.logoSideMm = 5;
  const SizeResult withLogo = Sizer::compute(logo);
  EXPECT_FALSE(withLogo.logo);
  EXPECT_EQ(withLogo.warnings,
            std::vector<std::string>{"A logo must not overlap the bars of a 1D code — it is "
                                     "placed in the caption/quiet band only."});
}

TEST(Sizer, APayloadTheEncoderRefusesHasNoSize) {
  struct Case {
    Symbology symbology;
    std::string data;
    std::string refusal;
  };
  const Case cases[] = {
      {Symbology::gs1_128, kDefaultLink, "GS1 element string"},
      {Symbology::ean13, "4006381333932", "checksum \"2\" should be \"1\""},
      {Symbology::code39, "Kelm", "Unable to encode \"e\" to CODE 39 Barcode"},
      {Symbology::code128, "Grüße", "Unable to encode \"ü\" to CODE 128 Barcode"},
  };
  for (const Case& c : cases) {
    const SizeResult r = Sizer::compute(config(c.symbology, c.data));
    ASSERT_TRUE(r.refusal) << c.data;
    EXPECT_NE(r.refusal->find(c.refusal), std::string::npos) << *r.refusal;
    EXPECT_FALSE(r.fits);
    EXPECT_EQ(r.versionLabel, "—");
    EXPECT_EQ(r.physical, (PhysicalSize{.dpi = 300.0}));
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.byteCount, static_cast<std::int64_t>(c.data.size()));
  }
}

TEST(Sizer, NonPositivePrintParametersGiveNoSizeButAWarning) {
  struct Case {
    double dpi;
    double xDimensionMm;
    std::vector<std::string> leading;
  };
  // One wording for a resolution out of range, whichever side it is out on.
  const std::string dpiZero = "Resolution must be between 1 and 100000 DPI (got 0).";
  const std::string xMessage = "X-dimension must be greater than 0 mm.";
  const std::vector<Case> cases{
      {0, 0.5, {dpiZero}},
      {-300, 0.5, {"Resolution must be between 1 and 100000 DPI (got -300)."}},
      {std::nan(""), 0.5, {"Resolution must be between 1 and 100000 DPI."}},
      {300, 0, {xMessage}},
      {300, -1, {xMessage}},
      {0, 0, {dpiZero, xMessage}},
  };
  for (Symbology s : EnumValues<Symbology>::all) {
    for (const auto& c : cases) {
      EncodeConfig cfg = config(s, s == Symbology::ean13 ? "4006381333931" : "036000291452");
      cfg.dpi = c.dpi;
      cfg.xDimensionMm = c.xDimensionMm;
      cfg.logoSideMm = 5;
      const SizeResult r = Sizer::compute(cfg);
      SCOPED_TRACE(std::string(label(s)) + " dpi " + std::to_string(c.dpi));
      EXPECT_FALSE(r.measurable);
      EXPECT_EQ(r.physical.widthPx, 0);
      EXPECT_EQ(r.physical.widthMm, 0.0);
      EXPECT_FALSE(r.logo);
      ASSERT_GE(r.warnings.size(), c.leading.size());
      EXPECT_TRUE(std::equal(c.leading.begin(), c.leading.end(), r.warnings.begin()));
      for (const auto& w : r.warnings) {
        EXPECT_EQ(w.find("nan"), std::string::npos) << w;
        EXPECT_EQ(w.find("inf"), std::string::npos) << w;
      }
    }
  }
}

}  // namespace
}  // namespace kelm
