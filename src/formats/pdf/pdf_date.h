// The date a PDF's information dictionary records. Set SOURCE_DATE_EPOCH and the same design
// and data give byte-identical files (reproducible builds' convention).
#pragma once

#include <hpdf_types.h>

#include <ctime>
#include <optional>
#include <string_view>

namespace kelm {

// The time SOURCE_DATE_EPOCH's value names: a whole number of seconds since 1970-01-01 UTC.
// No value (unset or empty) gives nothing; anything else that is not such a number throws
// PdfError, so a wrong value is never written as today's date.
std::optional<std::time_t> sourceDateEpoch(const char* value);

// The moment as libharu writes it, in UTC.
HPDF_Date pdfDate(std::time_t moment);

// SOURCE_DATE_EPOCH's time when the environment sets it, else now.
std::time_t documentTime();

}  // namespace kelm
