// One code found in the files verified: what was read, where, and what was measured of it.
#pragma once

#include <optional>

#include "verify/code_finder.h"
#include "verify/gray_image.h"
#include "verify/measurement.h"
#include "verify/print_grade.h"

namespace kelm {

struct VerifiedCode {
  FoundCode code;
  PageSource source;
  double dpi = 0.0;  // the page's resolution; 0 when unknown
  std::optional<Measurement> measurement;
  std::optional<PrintGrade> grade;
  // The code and its surroundings as found, for the PDF report; kept for the first codes only.
  std::optional<GrayImage> picture;

  // The code's centre from the page's top left corner in millimetres; pixels when the
  // resolution is unknown.
  PagePoint centreMm() const;
};

}  // namespace kelm
