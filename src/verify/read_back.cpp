/*
 * Decodes the preview's raster, reconciles its codes with those the design should hold, and sums
 * up the result in one status line. It fails at the first missing or differing item, in the
 * design's order. Otherwise it reports the lowest overall grade, the first parameter at or below
 * it, and whether any quiet zone is short.
 */
#include "verify/read_back.h"

#include <algorithm>

#include "verify/expected_items.h"
#include "verify/reconciliation.h"
#include "verify/verify_error.h"
#include "verify/verify_files.h"

namespace kelm {

ReadBack readBack(const GrayImage& dots, const AppSettings& settings) {
  std::vector<ExpectedSymbol> expected;
  try {
    expected = expectedFromDesign(settings);
  } catch (const std::exception&) {
    return {false, ""};  // the readout already says why there is no code
  }
  const std::vector<VerifiedCode> codes = verifyPage(dots, {"preview", 1}, true);
  const Reconciliation r = reconcile(expected, codes);
  // A page with no codes, or with any undecodable one, fails before grades are looked at;
  // duplicated reads do not fail the checks below.
  if (!r.unreadable.empty() || codes.empty()) return {false, "Scan: does not read back (no code decodes)"};
  for (const Reconciliation::Line& line : r.lines) {
    if (line.outcome == Reconciliation::Outcome::missing) {
      return {false, "Scan: does not read back the " + (expected[line.expected].role.empty() ? std::string("code")
                                                                                             : expected[line.expected].role + " code")};
    }
    if (line.outcome == Reconciliation::Outcome::differs) return {false, "Scan: reads back otherwise: " + line.detail};
  }
  // Because this starts at 4.0, a page with no graded code reports grade A.
  double lowest = 4.0;
  std::string weakest;
  bool quietZones = true;
  for (const VerifiedCode& code : codes) {
    if (code.measurement && !code.measurement->quietZonesEnough()) quietZones = false;
    if (!code.grade) continue;
    if (code.grade->overall < lowest) {
      lowest = code.grade->overall;
      weakest.clear();
      for (const GradedValue& p : code.grade->parameters) {
        if (p.grade && *p.grade <= lowest) {
          weakest = p.name;
          break;
        }
      }
    }
  }
  std::string line = "Reads back · grade " + PrintGrade::letter(lowest);
  if (!weakest.empty()) line += " (" + weakest + ")";
  if (!quietZones) line += " · quiet zone short";
  return {true, line};
}

}  // namespace kelm
