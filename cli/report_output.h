// The size readout as plain text lines or as one JSON object.
#pragma once

#include <ostream>

#include "state/size_report.h"

namespace kelm::cli {

void writeReportText(const SizeReport& report, std::ostream& out);
void writeReportJson(const SizeReport& report, std::ostream& out);

}  // namespace kelm::cli
