/*
 * Turns SOURCE_DATE_EPOCH, or the current time when it is unset or empty, into the UTC date that
 * libharu records. documentTime reads the environment, sourceDateEpoch checks the value and
 * pdfDate splits the moment into calendar fields.
 */
#include "formats/pdf/pdf_date.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include "formats/pdf/pdf_error.h"
#include "models/message_text.h"

namespace kelm {

namespace {

// PDF dates have four-digit years; later moments cannot be written.
constexpr long long kLastSecondOf9999 = 253402300799;

}  // namespace

std::optional<std::time_t> sourceDateEpoch(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  const std::string_view text(value);
  long long seconds = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // from_chars accepts a leading minus, so this digit check is what refuses "-5"; a value too
  // large for long long sets error instead.
  const bool digitsOnly =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digitsOnly || error != std::errc() || end != text.data() + text.size() ||
      seconds > kLastSecondOf9999) {
    throw PdfError("SOURCE_DATE_EPOCH is '" + excerpt(text) +
                   "', not a whole number of seconds since 1970 (up to the year 9999).");
  }
  return static_cast<std::time_t>(seconds);
}

HPDF_Date pdfDate(std::time_t moment) {
  std::tm utc{};
  gmtime_r(&moment, &utc);
  // A leap second's tm_sec of 60 is written as 59.
  return {utc.tm_year + 1900,
          utc.tm_mon + 1,
          utc.tm_mday,
          utc.tm_hour,
          utc.tm_min,
          std::min(utc.tm_sec, 59),
          'Z',
          0,
          0};
}

std::time_t documentTime() {
  return sourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH")).value_or(std::time(nullptr));
}

}  // namespace kelm
