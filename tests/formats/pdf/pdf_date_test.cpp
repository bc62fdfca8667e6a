// SOURCE_DATE_EPOCH as a PDF's creation date: what is accepted, what is refused, and the date
// libharu is given.
#include "formats/pdf/pdf_date.h"

#include <gtest/gtest.h>

#include "formats/pdf/pdf_error.h"

namespace kelm {
namespace {

TEST(SourceDateEpoch, ReadsWholeSecondsAndRefusesAnythingElse) {
  // Each case pairs a value of the variable (nullptr meaning unset) with the seconds expected
  // back, or marks it as one that must throw PdfError.
  struct Case {
    const char* value;
    std::optional<std::time_t> seconds;
    bool refused;
  };
  // Unset and empty give no date rather than an error; the upper bound is the last second of year
  // 9999, and signs, spaces, exponents and fractions are refused.
  const Case cases[] = {
      {nullptr, std::nullopt, false},
      {"", std::nullopt, false},
      {"0", 0, false},
      {"1700000000", 1700000000, false},
      {"253402300799", 253402300799, false},  // 9999-12-31 23:59:59
      {"253402300800", std::nullopt, true},   // a five-digit year
      {"99999999999999999999999", std::nullopt, true},
      {"-1", std::nullopt, true},
      {"+5", std::nullopt, true},
      {" 12", std::nullopt, true},
      {"12 ", std::nullopt, true},
      {"12a", std::nullopt, true},
      {"1e9", std::nullopt, true},
      {"1700000000.5", std::nullopt, true},
  };
  for (const Case& c : cases) {
    // Building a std::string from a null pointer is undefined, so the unset case gets a label for
    // failure messages.
    const std::string shown = c.value == nullptr ? "(unset)" : c.value;
    if (c.refused) {
      EXPECT_THROW(sourceDateEpoch(c.value), PdfError) << shown;
    } else {
      EXPECT_EQ(sourceDateEpoch(c.value), c.seconds) << shown;
    }
  }
}

TEST(SourceDateEpoch, RefusalNamesTheVariableAndItsValue) {
  try {
    sourceDateEpoch("yesterday");
    // Reached only if no exception was thrown.
    FAIL() << "accepted";
  } catch (const PdfError& e) {
    EXPECT_NE(std::string(e.what()).find("SOURCE_DATE_EPOCH is 'yesterday'"), std::string::npos)
        << e.what();
  }
}

TEST(PdfDate, IsTheMomentInUtc) {
  struct Case {
    std::time_t moment;
    int year, month, day, hour, minutes, seconds;
  };
  // Tracing 1700000000: 19675 whole days reach 2023-11-14, leaving 80000 s, which is 22:13:20;
  // 951782400 checks the leap day of 2000.
  const Case cases[] = {
      {0, 1970, 1, 1, 0, 0, 0},
      {1700000000, 2023, 11, 14, 22, 13, 20},
      {951782400, 2000, 2, 29, 0, 0, 0},
      {253402300799, 9999, 12, 31, 23, 59, 59},
  };
  for (const Case& c : cases) {
    const HPDF_Date d = pdfDate(c.moment);
    EXPECT_EQ(d.year, c.year) << c.moment;
    EXPECT_EQ(d.month, c.month) << c.moment;
    EXPECT_EQ(d.day, c.day) << c.moment;
    EXPECT_EQ(d.hour, c.hour) << c.moment;
    EXPECT_EQ(d.minutes, c.minutes) << c.moment;
    EXPECT_EQ(d.seconds, c.seconds) << c.moment;
    // 'Z' marks the date as UTC with no offset.
    EXPECT_EQ(d.ind, 'Z') << c.moment;
  }
}

}  // namespace
}  // namespace kelm
