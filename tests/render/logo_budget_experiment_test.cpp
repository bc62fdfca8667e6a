// How large a centre logo can grow before zxing-cpp stops reading the symbol, measured against
// the sizer's largest safe logo and against candidate rules for that figure. A measurement, not a
// check: disabled, and it only prints tables. Run it by hand:
//   build/tests/test_render --gtest_also_run_disabled_tests --gtest_filter='*LogoBudgetExperiment*'
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "models/encode_config.h"
#include "render/raster_renderer.h"
#include "render/scan.h"
#include "symbols/datamatrix_capacity.h"
#include "sizing/dpi.h"
#include "symbols/qr_capacity.h"
#include "sizing/sizer.h"

namespace kelm {
namespace {

using test::scan;

// Dark speckle at roughly module scale: every module under it reads as chance, none as white.
QImage noiseLogo() {
  QImage logo(40, 40, QImage::Format_ARGB32);
  std::mt19937 random(7);
  for (int y = 0; y < logo.height(); ++y) {
    for (int x = 0; x < logo.width(); ++x)
      logo.setPixel(x, y, random() % 2 ? qRgb(0, 0, 0) : qRgb(90, 20, 20));
  }
  // Some light cells too, so the logo is not a solid block the detector can ignore.
  for (int y = 0; y < logo.height(); y += 3) {
    // The start column alternates on each light row, so the light cells form a checker: row 0
    // starts at x = 0, row 3 at x = 1.
    for (int x = (y / 3) % 2; x < logo.width(); x += 2)
      logo.setPixel(x, y, qRgb(255, 255, 255));
  }
  return logo;
}

// Printable ASCII without digits, so the encoder spends one codeword per byte.
std::string payloadOf(int bytes) {
  static const std::string alphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/.-_:;!?*+=#&%";
  // Seeded by the length, so each length gives the same text on every run and tables from
  // different runs can be compared.
  std::mt19937 random(static_cast<unsigned>(bytes));
  std::string text;
  for (int i = 0; i < bytes; ++i)
    text += alphabet[random() % alphabet.size()];
  return text;
}

// What measure works out about one sized symbol. Every rule receives the same struct, so all
// candidates start from the same numbers.
struct Geometry {
  double symbolMm;  // S, the sized symbol without quiet zone
  double moduleMm;  // the snapped module
  // The logo's area fraction as the sizer reports it, after the budget share is applied.
  double allowed;
  double share;  // the recovery fraction the sizer used
  int sizedModules;
  // Modules counted across the plain raster, for comparison with sizedModules.
  int renderedModules;
  double codewordModules;  // modules that carry data or correction codewords
};

// Modules of a QR version left for codewords once the function patterns are placed.
double qrCodewordModules(int version) {
  // All modules of the version minus the finder patterns, separators, timing and format areas.
  // Version 1 gives (16 + 128) · 1 + 64 = 208 modules, which is 26 codewords.
  int modules = (16 * version + 128) * version + 64;
  if (version >= 2) {
    // The number of alignment positions along a side. Their modules, less their overlap with
    // timing, are removed: version 2 goes from 384 to 384 − 25 = 359.
    const int alignments = version / 7 + 2;
    modules -= (25 * alignments - 10) * alignments - 55;
    // From version 7 on, two 18-module version blocks are also removed.
    if (version >= 7) modules -= 36;
  }
  return modules;
}

struct Rule {
  const char* name;
  // The largest safe logo side in mm.
  std::function<double(const Geometry&, bool dataMatrix)> maxSafeMm;
};

// The budgeted square's side less one module on each side, floored at zero. For example, S = 20
// mm, allowed 0.25 and a 0.5 mm module give 10 − 1 = 9 mm.
double deadSpaceMax(double symbolMm, double allowed, double moduleMm) {
  return std::max(0.0, symbolMm * std::sqrt(allowed) - 2 * moduleMm);
}

// Candidate rules for the largest safe side. "now" is S·√allowed, which equals the sizer's own
// figure because symbolMm is derived from it, so its column reads 1.00. The others subtract one or
// two modules a side, halve the area for Data Matrix, or scale the area by the share of modules
// that carry codewords.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> list = {
      {"now", [](const Geometry& g, bool) { return g.symbolMm * std::sqrt(g.allowed); }},
      {"a:dead",
       [](const Geometry& g, bool) { return deadSpaceMax(g.symbolMm, g.allowed, g.moduleMm); }},
      {"b:dead+dm/2",
       [](const Geometry& g, bool dm) {
         return deadSpaceMax(g.symbolMm, dm ? g.allowed / 2 : g.allowed, g.moduleMm);
       }},
      {"c:dead2+dm/2",
       [](const Geometry& g, bool dm) {
         return std::max(0.0,
                         g.symbolMm * std::sqrt(dm ? g.allowed / 2 : g.allowed) - 4 * g.moduleMm);
       }},
      {"e:dead+cw+dm/2",
       [](const Geometry& g, bool dm) {
         // The share of the sized grid that carries codewords. A 25-module QR version 2 gives 359
         // / 625 ≈ 0.57.
         const double density = g.codewordModules / (g.sizedModules * g.sizedModules);
         return deadSpaceMax(g.symbolMm, (dm ? g.allowed / 2 : g.allowed) * density, g.moduleMm);
       }},
      {"f:e-2m",
       [](const Geometry& g, bool dm) {
         const double density = g.codewordModules / (g.sizedModules * g.sizedModules);
         return std::max(0.0, g.symbolMm * std::sqrt((dm ? g.allowed / 2 : g.allowed) * density) -
                                  4 * g.moduleMm);
       }},
      {"g:e-1m",
       [](const Geometry& g, bool dm) {
         const double density = g.codewordModules / (g.sizedModules * g.sizedModules);
         return std::max(0.0, g.symbolMm * std::sqrt((dm ? g.allowed / 2 : g.allowed) * density) -
                                  3 * g.moduleMm);
       }},
      {"d:all/2+dead",
       [](const Geometry& g, bool) { return deadSpaceMax(g.symbolMm, g.allowed / 2, g.moduleMm); }},
  };
  return list;
}

struct Case {
  Symbology symbology;
  QrEcLevel level;
  int bytes;
};

// The config is taken by value, so each trial can set the logo side without touching the caller's
// config. A non-positive side counts as decoding, so a rule that yields no logo is never marked N.
bool decodes(EncodeConfig config, double logoMm, const std::string& payload) {
  if (logoMm <= 0) return true;  // no logo: nothing to measure
  config.logoSideMm = logoMm;
  const auto format = config.symbology == Symbology::qrCode ? ZXing::BarcodeFormat::QRCode
                                                            : ZXing::BarcodeFormat::DataMatrix;
  // Built once and shared by every trial.
  static const QImage logo = noiseLogo();
  const auto result = scan(RasterRenderer::render(config, std::nullopt, logo), format);
  // A trial needs both a valid read and the exact payload; a misread counts as a failure.
  return result.valid && result.bytes == payload;
}

// Prints one row per case, DPI and budget share. Each row gives the sizer's geometry, the largest
// fraction of maxSafe that still decodes, and each rule's maximum as a fraction of maxSafe.
void measure(const std::vector<Case>& cases) {
  std::printf("%-6s %-2s %5s %4s %4s %7s %7s %6s | %-5s %-24s |", "symb", "ec", "bytes", "dpi",
              "shr", "N s/r", "S mm", "max", "clean", "fails at f");
  for (const Rule& rule : rules())
    std::printf(" %s", rule.name);
  std::printf("\n");
  for (const Case& c : cases) {
    const bool dm = c.symbology == Symbology::dataMatrix;
    const std::string payload = payloadOf(c.bytes);
    for (double dpi : {300.0, 600.0}) {
      // The same symbol is sized under shares of the error-correction budget, from half of it to
      // all of it.
      for (double budgetShare : {0.5, 0.75, 0.95, 1.0}) {
        EncodeConfig config{.symbology = c.symbology,
                            .data = payload,
                            .ecLevel = c.level,
                            .dpi = dpi,
                            .logoSideMm = 1.0,
                            .logoEcBudget = budgetShare};
        const SizeResult size = Sizer::compute(config);
        // Cases the sizer cannot fit, or that give no logo figure, print no row.
        if (!size.fits || !size.logo) continue;
        // The module size snapped to whole dots: 6 dots at 300 dpi is 6 / 300 × 25.4 = 0.508 mm.
        const double moduleDots = static_cast<double>(Dpi::moduleDots(config.xDimensionMm, dpi));
        Geometry g;
        g.moduleMm = moduleDots / dpi * 25.4;
        g.allowed = size.logo->allowed;
        // Dividing by the budget share recovers the recovery fraction the sizer started from.
        g.share = g.allowed / budgetShare;
        // Inverts maxSafe = S·√allowed: a maxSafe of 10 mm with allowed 0.25 gives S = 20 mm.
        g.symbolMm = size.logo->maxSafeMm / std::sqrt(g.allowed);
        g.sizedModules = static_cast<int>(std::lround(g.symbolMm / g.moduleMm));
        if (dm) {
          const DmSize sized = *DataMatrixCapacity::minSizeForBytes(c.bytes);
          // Each Data Matrix codeword takes 8 modules.
          g.codewordModules = 8.0 * (sized.dataCodewords + sized.eccCodewords);
        } else {
          g.codewordModules = qrCodewordModules(*QrCapacity::minVersionForBytes(c.bytes, c.level));
        }
        // Renders without a logo to count the symbol's modules across, less the quiet zone on both
        // sides.
        config.logoSideMm = 0;
        const QImage plain = RasterRenderer::render(config);
        g.renderedModules = static_cast<int>(std::lround(plain.width() / moduleDots)) -
                            2 * quietZoneModules(c.symbology);

        const double maxSafe = size.logo->maxSafeMm;
        double clean = 0;
        bool stillClean = true;
        std::string fails;
        // Steps f from 0.50 to 1.00 of maxSafe in steps of 0.05. clean keeps the last step before
        // the first failure, and fails lists every failing step as a percentage. If 50% already
        // fails, clean stays 0.
        for (int step = 10; step <= 20; ++step) {
          const double f = step * 0.05;
          if (decodes(config, f * maxSafe, payload)) {
            if (stillClean) clean = f;
          } else {
            stillClean = false;
            fails += (fails.empty() ? "" : ",") + std::to_string(step * 5);
          }
        }
        if (stillClean) clean = 1.0;
        std::printf("%-6s %-2s %5d %4.0f %4.2f %3d/%-3d %7.2f %6.2f | %5.2f %-24s |",
                    dm ? "DM" : "QR", dm ? "-" : std::string(label(c.level)).c_str(), c.bytes, dpi,
                    budgetShare, g.sizedModules, g.renderedModules, g.symbolMm, maxSafe, clean,
                    fails.empty() ? "-" : fails.c_str());
        for (const Rule& rule : rules()) {
          const double candidate = rule.maxSafeMm(g, dm);
          // Safe when the logo decodes at the rule's maximum and at a quarter, half and three
          // quarters of it.
          bool atMax = decodes(config, candidate, payload);
          bool below = true;
          for (double f : {0.25, 0.5, 0.75})
            below = below && decodes(config, f * candidate, payload);
          // Each column shows the rule's maximum over maxSafe, then Y or N for decoding at that
          // maximum, then ! when a quarter, half or three quarters of it fails.
          std::printf(" %4.2f%s%s", candidate / maxSafe, atMax ? "Y" : "N", below ? "" : "!");
        }
        std::printf("\n");
        std::fflush(stdout);
      }
    }
  }
}

// Four levels by seven payload lengths, each measured at two DPIs and four budget shares.
TEST(LogoBudgetExperiment, DISABLED_Qr) {
  std::vector<Case> cases;
  for (QrEcLevel level :
       {QrEcLevel::low, QrEcLevel::medium, QrEcLevel::quartile, QrEcLevel::high}) {
    for (int bytes : {20, 44, 100, 200, 300, 500, 1000})
      cases.push_back({Symbology::qrCode, level, bytes});
  }
  measure(cases);
}

TEST(LogoBudgetExperiment, DISABLED_DataMatrix) {
  std::vector<Case> cases;
  // Byte capacities of 16×16, 26×26, 32×32, 52×52, 80×80 and 120×120, plus sizes in between.
  for (int bytes : {10, 20, 42, 60, 100, 202, 300, 454, 1048})
    cases.push_back({Symbology::dataMatrix, QrEcLevel::medium, bytes});
  measure(cases);
}

// Data Matrix at 10 and 20 bytes and 300 dpi. For logo sides from 0.25 to 4 mm, it prints whether
// the noise-logo render decodes and whether the render with no logo image decodes. The module
// count divides by 0.508 mm.
TEST(LogoBudgetExperiment, DISABLED_Probe) {
  for (int bytes : {10, 20}) {
    const std::string payload = payloadOf(bytes);
    EncodeConfig config{.symbology = Symbology::dataMatrix, .data = payload, .dpi = 300};
    // The bound of 4.01 keeps the 4.00 mm step in despite accumulated rounding.
    for (double mm = 0.25; mm <= 4.01; mm += 0.25) {
      config.logoSideMm = mm;
      const auto withLogo = scan(RasterRenderer::render(config, std::nullopt, noiseLogo()),
                                 ZXing::BarcodeFormat::DataMatrix);
      const auto white = scan(RasterRenderer::render(config), ZXing::BarcodeFormat::DataMatrix);
      std::printf("DM %d bytes logo %.2f mm (%.1f modules): noise %d white %d\n", bytes, mm,
                  mm / 0.508, withLogo.valid && withLogo.bytes == payload,
                  white.valid && white.bytes == payload);
    }
  }
}

}  // namespace
}  // namespace kelm
