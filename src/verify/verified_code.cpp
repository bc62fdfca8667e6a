/*
 * Converts a code's pixel centre to millimetres using the page's resolution.
 */
#include "verify/verified_code.h"

namespace kelm {

PagePoint VerifiedCode::centreMm() const {
  const PagePoint c = code.centre();
  if (dpi <= 0) return c;
  return {c.x / dpi * 25.4, c.y / dpi * 25.4};
}

}  // namespace kelm
