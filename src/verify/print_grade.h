// A print-quality grade in the manner of ISO/IEC 15416 (linear symbols: reflectance profiles
// across ten scan lines) and ISO/IEC 15415 (matrix symbols: the module grid sampled at each
// module's centre). Grades run 4.0 (A) to 0.0 (F).
//
// It is a grade of the image, not of the print: a verifier's calibrated reflectance, its
// aperture (a circle of a stated fraction of the X-dimension) and its light (660 nm, at 45°)
// are what the standards grade with. A scanner's or a PDF renderer's pixels stand in for them
// here, so a grade from Kelm says how the image reads and where it is weak; it does not replace
// a calibrated verifier's report where a trading partner asks for one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "symbols/module_matrix.h"
#include "verify/code_finder.h"
#include "verify/gray_image.h"
#include "verify/measurement.h"

namespace kelm {

struct GradedValue {
  std::string name;    // "symbol contrast"
  double value = 0.0;  // in its own unit (reflectance 0–1, a ratio, a count)
  std::string shown;   // "72%", "0.81", "3 codewords"
  std::optional<double> grade;  // none for a value given as information
};

struct PrintGrade {
  std::string method;
  std::vector<GradedValue> parameters;
  double overall = 0.0;
  std::vector<double> scanGrades;  // linear: each scan line's grade

  // "A" 3.5–4.0, "B" 2.5–3.5, "C" 1.5–2.5, "D" 0.5–1.5, "F" below.
  static std::string letter(double grade);
  const GradedValue* find(const std::string& name) const;
};

// What the caveat above says, as one sentence for reports.
inline constexpr const char* kGradeCaveat =
    "Grades are computed from the image's pixels in the manner of ISO/IEC 15416 and 15415; they "
    "show how the image reads but do not replace a calibrated verifier's measured aperture, "
    "illumination and reflectance calibration.";

// A graded value as reports show it: "72%" for a share, "0.81" for a ratio.
std::string percentText(double share);
std::string ratioText(double value);

// Symbol contrast graded as both standards do: A ≥ 70%, B ≥ 55%, C ≥ 40%, D ≥ 20%.
double symbolContrastGrade(double contrast);

PrintGrade gradeLinear(const GrayImage& page, const FoundCode& code, const Measurement& measurement,
                       int threshold);

// `ideal` is the symbol re-encoded with the version or size and level read, for reflectance
// margin, fixed pattern damage and unused error correction; without it those are not graded.
PrintGrade gradeMatrix(const GrayImage& page, const FoundCode& code, const SymbolGrid& grid,
                       const std::optional<ModuleMatrix>& ideal);

// The symbol the decoded content makes, re-encoded by Kelm's encoders at the grid's size and the
// level read (QR); none when it cannot be made.
std::optional<ModuleMatrix> idealSymbol(const FoundCode& code, int side);

}  // namespace kelm
