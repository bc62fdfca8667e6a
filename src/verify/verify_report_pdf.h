// `kelm verify --report`: a PDF written with Kelm's PDF writer. A summary page (files, counts,
// the reconciliation's problems, the caveat on software grades), then a page a code with its
// picture, measurements and grades; a run of more codes than kPicturedCodes lists them in a table.
#pragma once

#include <string>

#include "verify/verify_outcome.h"

namespace kelm {

// Written atomically; VerifyError when it cannot be.
void writeVerifyReport(const VerifyOutcome& outcome, const std::string& path);

}  // namespace kelm
