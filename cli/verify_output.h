// What `kelm verify` found, as a table a person reads and as one JSON object.
#pragma once

#include <ostream>

#include "verify/verify_outcome.h"

namespace kelm::cli {

void writeVerifyText(const VerifyOutcome& outcome, std::ostream& out);
void writeVerifyJson(const VerifyOutcome& outcome, std::ostream& out);

}  // namespace kelm::cli
