/*
 * Implements the named linters that the syntax dictionary attaches to value parts, plus the
 * character-set checks for those parts. Each linter takes one part and returns a message or
 * nothing. linters() builds the table from name to function once; gs1LintProblem, isKnownGs1Linter
 * and knownGs1Linters all read it. Helpers such as date, range and iso3166 serve several table
 * entries. The two coupon linters parse fields through CouponReader, which keeps the first problem
 * and turns every later read into a no-op.
 */
#include "encoders/gs1/linters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "encoders/gs1/code_lists.h"

namespace kelm {
namespace {

using Problem = std::optional<std::string>;

// The allowed characters of GS1 character sets 82, 39 and 64. In csumalpha, a character's position
// in kCset82 is its value, and kCset32 maps each 5-bit half of the check sum back to a character.
constexpr std::string_view kCset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCset39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kCset64 =
    "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isDigit);
}

// The value of leading digits; callers have checked them (the N parts are checked first).
std::int64_t digitsValue(std::string_view digits) {
  std::int64_t value = 0;
  // A non-digit counts as 0 instead of failing, so the result is defined even for text that was
  // not checked.
  for (char c : digits) value = value * 10 + (isDigit(c) ? c - '0' : 0);
  return value;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

Problem notDigits(std::string_view value) {
  if (allDigits(value)) return std::nullopt;
  return quoted(value) + " must be digits";
}

Problem csum(std::string_view value) {
  if (const Problem p = notDigits(value)) return p;
  // allDigits is true for an empty string, so an empty value passes notDigits and is caught here.
  if (value.empty()) return "a check digit is missing";
  // GS1 mod 10: weights 3 and 1 alternate from the digit next to the check digit.
  int sum = 0;
  int weight = 3;
  // `i-- > 0` starts at the digit before the check digit and ends at index 0, and `4 - weight`
  // alternates 3 and 1. Example "123": 2×3 + 1×1 = 7, expected (10 − 7) % 10 = 3, which matches
  // the last digit.
  for (std::size_t i = value.size() - 1; i-- > 0;) {
    sum += (value[i] - '0') * weight;
    weight = 4 - weight;
  }
  // The outer % 10 turns a sum that is already a multiple of ten into 0 rather than 10.
  const int expected = (10 - sum % 10) % 10;
  if (value.back() - '0' == expected) return std::nullopt;
  return "the check digit is " + std::string(1, value.back()) + " but should be " +
         std::to_string(expected);
}

Problem csumalpha(std::string_view value) {
  if (value.size() < 2) return "two check characters are needed";
  static constexpr std::array<int, 23> kPrimes{2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                               41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};
  const std::string_view body = value.substr(0, value.size() - 2);
  // Each body character needs its own prime, and there are 23 of them.
  if (body.size() > kPrimes.size()) return "too long for GS1 check characters";
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const std::size_t index = kCset82.find(body[i]);
    if (index == std::string_view::npos) return std::nullopt;  // reported by the character set
    // Weights run from the right: the last body character is multiplied by 2, the one before it by
    // 3, and so on.
    sum += static_cast<int>(index) * kPrimes[body.size() - 1 - i];
  }
  // After the modulus the sum is below 1021, so `sum >> 5` is at most 31 and both indexes fit
  // kCset32's 32 characters. Example: a sum of 100 gives indexes 3 and 4, so the check characters
  // are "56".
  sum %= 1021;
  const std::string expected{kCset32[static_cast<std::size_t>(sum >> 5)],
                             kCset32[static_cast<std::size_t>(sum & 31)]};
  const std::string_view given = value.substr(value.size() - 2);
  if (given == expected) return std::nullopt;
  return "the check characters are " + std::string(given) + " but should be " + expected;
}

bool leapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A date whose day may be 00 (unknown day) when `zeroDay`.
Problem date(std::string_view value, int yearDigits, bool zeroDay) {
  // The year digits plus MMDD: 6 characters for YYMMDD, 8 for YYYYMMDD.
  const std::size_t size = static_cast<std::size_t>(yearDigits) + 4;
  if (value.size() != size || !allDigits(value)) return quoted(value) + " is not a date";
  const int yy = static_cast<int>(digitsValue(value.substr(0, static_cast<std::size_t>(yearDigits))));
  const int month = static_cast<int>(digitsValue(value.substr(size - 4, 2)));
  const int day = static_cast<int>(digitsValue(value.substr(size - 2, 2)));
  const std::string format = yearDigits == 2 ? "YYMMDD" : "YYYYMMDD";
  if (month < 1 || month > 12) {
    return "month " + std::string(value.substr(size - 4, 2)) + " does not exist";
  }
  static constexpr std::array<int, 13> kDays{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Two-digit years lie in the century GS1's sliding window picks; a year divisible by four
  // is a leap year for every window that reaches 2099.
  const bool leap = yearDigits == 2 ? yy % 4 == 0 : leapYear(yy);
  // February takes 29 days from kDays only in a leap year. Example: "240229" passes, but "250229"
  // fails because 29 > 28.
  const int days = month == 2 && !leap ? 28 : kDays[static_cast<std::size_t>(month)];
  // Day 00 passes only when `zeroDay` is set. The month has already been checked, so `days` always
  // comes from a real month.
  if ((day == 0 && !zeroDay) || day > days) {
    return "day " + std::string(value.substr(size - 2, 2)) +
           " does not exist in that month (GS1 dates are " + format + ")";
  }
  return std::nullopt;
}

Problem range(std::string_view value, std::string_view what, std::int64_t low, std::int64_t high) {
  // An empty value fails instead of being read as 0. Non-digits and values out of range get the
  // same message.
  if (value.empty() || !allDigits(value)) return quoted(value) + " is not " + std::string(what);
  const std::int64_t n = digitsValue(value);
  if (n < low || n > high) return quoted(value) + " is not " + std::string(what);
  return std::nullopt;
}

Problem oneOf(std::string_view value, std::string_view allowed, std::string_view what) {
  // The value must be exactly one character, and that character must be in `allowed`.
  if (value.size() == 1 && allowed.find(value[0]) != std::string_view::npos) return std::nullopt;
  return quoted(value) + " is not " + std::string(what);
}

Problem iso3166(std::string_view value, bool allow999) {
  if (value.size() == 3 && allDigits(value)) {
    const int code = static_cast<int>(digitsValue(value));
    // 999 is accepted only when `allow999` is set.
    if (isIso3166Numeric(code) || (allow999 && code == 999)) return std::nullopt;
  }
  return std::string(value) + " is not an ISO 3166 country code" +
         (allow999 ? " (or 999)" : "");
}

Problem pcenc(std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') continue;
    const auto hex = [](char c) {
      return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    // Both characters after '%' must exist and be hex digits, in either case, so a "%2" at the end
    // fails. Skipping two more characters keeps the escape's own digits from being scanned again.
    if (i + 2 >= value.size() || !hex(value[i + 1]) || !hex(value[i + 2])) {
      return "\"%\" at character " + std::to_string(i + 1) +
             " does not start a percent escape such as %20";
    }
    i += 2;
  }
  return std::nullopt;
}

Problem gcp(std::string_view value) {
  constexpr std::size_t kShortestCompanyPrefix = 4;
  // Checks only that the first four characters are digits; nothing after them is checked here.
  if (value.size() < kShortestCompanyPrefix || !allDigits(value.substr(0, kShortestCompanyPrefix))) {
    return quoted(value) + " does not start with a GS1 Company Prefix (at least 4 digits)";
  }
  return std::nullopt;
}

Problem pieceOfTotal(std::string_view value) {
  if (value.size() != 4 || !allDigits(value)) return quoted(value) + " is not a piece and total";
  const auto piece = digitsValue(value.substr(0, 2));
  const auto total = digitsValue(value.substr(2, 2));
  // Each number has two digits: "0102" (piece 1 of 2) passes, while "0302" fails because 3 > 2,
  // and 00 on either side fails.
  if (piece == 0 || total == 0 || piece > total) {
    return "piece " + std::string(value.substr(0, 2)) + " of " + std::string(value.substr(2, 2)) +
           " is not a piece of the total";
  }
  return std::nullopt;
}

Problem positionInSequence(std::string_view value) {
  const std::size_t slash = value.find('/');
  const std::string_view position = value.substr(0, slash);
  const std::string_view total =
      slash == std::string_view::npos ? std::string_view{} : value.substr(slash + 1);
  // Both sides must be non-empty digits, not zero, with the position no greater than the total:
  // "1/2" passes, "3/2" and "0/2" fail, and "12" fails because it has no slash.
  if (slash == std::string_view::npos || position.empty() || total.empty() ||
      !allDigits(position) || !allDigits(total) || digitsValue(position) == 0 ||
      digitsValue(total) == 0 || digitsValue(position) > digitsValue(total)) {
    return quoted(value) + " is not a position in a sequence such as 1/2";
  }
  return std::nullopt;
}

Problem iban(std::string_view value) {
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  // The first two letters must form a known two-letter country code, and the next two characters
  // must be digits.
  if (value.size() < 5 || !upper(value[0]) || !upper(value[1]) ||
      !isIso3166Alpha2(value.substr(0, 2)) || !isDigit(value[2]) || !isDigit(value[3])) {
    return quoted(value) + " is not an IBAN (country code and two check digits first)";
  }
  // ISO 13616: the account part, then the country and check digits, read as one number mod 97.
  int remainder = 0;
  // Moves the country code and check digits to the end, after the account part.
  const std::string rearranged = std::string(value.substr(4)) + std::string(value.substr(0, 4));
  for (char c : rearranged) {
    if (isDigit(c)) {
      // The remainder is taken as each character is read, so the number never has to be held in
      // full.
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else if (upper(c)) {
      // A letter stands for the two digits 10–35 (A is 10, Z is 35), so the running remainder
      // shifts by 100 instead of 10.
      remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
    } else {
      return "IBAN character \"" + std::string(1, c) + "\" is not A–Z or 0–9";
    }
  }
  // For a valid IBAN, the whole number leaves a remainder of 1 when divided by 97.
  if (remainder != 1) return "the IBAN check digits " + std::string(value.substr(2, 2)) + " are wrong";
  return std::nullopt;
}

// The North American coupon code (8110) and positive offer file (8112): numeric fields, some led
// by a variable length indicator (VLI).
class CouponReader {
 public:
  explicit CouponReader(std::string_view data) : data_(data) {}

  bool done() const { return at_ >= data_.size(); }

  // A fixed field of `length` digits; its value.
  std::optional<int> field(std::string_view name, std::size_t length) {
    // After a problem is recorded, every read returns nothing and leaves `at_` where it was, so a
    // caller can chain reads and check problem() once at the end.
    if (problem_) return std::nullopt;
    // `at_` advances only after a field passes both the length check and the digit check.
    if (at_ + length > data_.size()) return fail(std::string(name) + " is incomplete");
    const std::string_view digits = data_.substr(at_, length);
    if (!allDigits(digits)) return fail(std::string(name) + " must be digits");
    at_ += length;
    return static_cast<int>(digitsValue(digits));
  }

  // A VLI in [low, high] (9 meaning "absent" when `nineIsNone`) and a field of VLI + `extra`.
  void vliField(std::string_view name, int extra, int low, int high, bool nineIsNone = false) {
    // The indicator is a one-digit field, and the field after it has indicator + `extra` digits.
    // For the company prefix, indicator 0 means 6 digits and indicator 6 means 12.
    const auto vli = field(std::string(name) + " length indicator", 1);
    if (!vli) return;
    // With `nineIsNone`, a 9 means the field is absent; nothing more is read and the range check
    // does not apply.
    if (nineIsNone && *vli == 9) return;
    if (*vli < low || *vli > high) {
      fail(std::string(name) + " length indicator " + std::to_string(*vli) + " is not allowed");
      return;
    }
    field(name, static_cast<std::size_t>(*vli + extra));
  }

  void check(bool ok, std::string_view why) {
    // Keeps only the first problem; later failed checks do not replace it.
    if (!ok && !problem_) problem_ = std::string(why);
  }
  const Problem& problem() const { return problem_; }

 private:
  // Returns nothing, so field() can `return fail(...)` in one step.
  std::optional<int> fail(std::string why) {
    if (!problem_) problem_ = std::move(why);
    return std::nullopt;
  }
  std::string_view data_;
  std::size_t at_ = 0;
  Problem problem_;
};

Problem couponCode(std::string_view value) {
  CouponReader r(value);
  r.vliField("company prefix", 6, 0, 6);
  r.field("offer code", 6);
  r.vliField("save value", 0, 1, 5);
  r.vliField("primary purchase requirement", 0, 1, 5);
  if (const auto code = r.field("primary purchase requirement code", 1)) {
    r.check(*code <= 5 || *code == 9, "primary purchase requirement code is not 0–5 or 9");
  }
  r.field("primary purchase family code", 3);
  // Optional data fields follow, each led by its one-digit number, until the data ends or a
  // problem is recorded.
  while (!r.done() && !r.problem()) {
    const auto dataField = r.field("data field", 1);
    if (!dataField) break;
    switch (*dataField) {
      case 1: {
        if (const auto rules = r.field("additional purchase rules code", 1)) {
          r.check(*rules <= 3, "additional purchase rules code is not 0–3");
        }
        r.vliField("second purchase requirement", 0, 1, 5);
        if (const auto code = r.field("second purchase requirement code", 1)) {
          r.check(*code <= 4 || *code == 9, "second purchase requirement code is not 0–4 or 9");
        }
        r.field("second purchase family code", 3);
        r.vliField("second purchase company prefix", 6, 0, 6, true);
        break;
      }
      case 2: {
        r.vliField("third purchase requirement", 0, 1, 5);
        if (const auto code = r.field("third purchase requirement code", 1)) {
          r.check(*code <= 4 || *code == 9, "third purchase requirement code is not 0–4 or 9");
        }
        r.field("third purchase family code", 3);
        r.vliField("third purchase company prefix", 6, 0, 6, true);
        break;
      }
      case 3:
      case 4: {
        const std::string name = *dataField == 3 ? "expiration date" : "start date";
        if (const auto d = r.field(name, 6)) {
          std::string text = std::to_string(*d);
          // field() returns an int, which drops leading zeros; padding restores six digits. For
          // example, 51231 becomes "051231" before date() checks it, with day 00 allowed.
          text.insert(0, 6 - text.size(), '0');
          if (const Problem p = date(text, 2, true)) r.check(false, name + ": " + *p);
        }
        break;
      }
      case 5:
        r.vliField("serial number", 6, 0, 9);
        break;
      case 6:
        r.vliField("retailer ID", 6, 1, 7);
        break;
      case 9: {
        if (const auto code = r.field("save value code", 1)) {
          r.check(*code <= 2 || *code == 5 || *code == 6, "save value code is not 0–2, 5 or 6");
        }
        if (const auto appliesTo = r.field("save value applies to", 1)) {
          r.check(*appliesTo <= 2, "save value applies-to item is not 0–2");
        }
        r.field("store coupon flag", 1);
        if (const auto flag = r.field("don't multiply flag", 1)) {
          r.check(*flag <= 1, "don't multiply flag is not 0 or 1");
        }
        break;
      }
      default:
        // An unknown data field number records a problem, and that ends the loop.
        r.check(false, "data field " + std::to_string(*dataField) + " does not exist");
    }
  }
  if (r.problem()) return "coupon code: " + *r.problem();
  return std::nullopt;
}

Problem couponPositiveOffer(std::string_view value) {
  CouponReader r(value);
  if (const auto format = r.field("coupon format", 1)) {
    r.check(*format <= 1, "coupon format is not 0 or 1");
  }
  r.vliField("coupon funder ID", 6, 0, 6);
  r.field("offer code", 6);
  r.vliField("serial number", 6, 0, 9);
  // The positive offer file has no optional fields, so any characters left over are a problem.
  r.check(r.done(), "characters follow the serial number");
  if (r.problem()) return "positive offer file coupon: " + *r.problem();
  return std::nullopt;
}

struct Linter {
  std::string_view name;
  std::function<Problem(std::string_view)> check;
};

const std::vector<Linter>& linters() {
  // The table is built once, on the first call. findLinter takes the first entry whose name
  // matches. gcppos2 checks the prefix from the second character, and "key" reuses gcp.
  static const std::vector<Linter> table = {
      {"csum", csum},
      {"csumalpha", csumalpha},
      {"gcppos1", gcp},
      {"gcppos2", [](std::string_view v) { return v.empty() ? gcp(v) : gcp(v.substr(1)); }},
      {"key", gcp},
      {"yymmdd", [](std::string_view v) { return date(v, 2, false); }},
      {"yymmd0", [](std::string_view v) { return date(v, 2, true); }},
      {"yyyymmdd", [](std::string_view v) { return date(v, 4, false); }},
      {"yyyymmd0", [](std::string_view v) { return date(v, 4, true); }},
      {"hh", [](std::string_view v) { return range(v, "an hour 00–23", 0, 23); }},
      {"mi", [](std::string_view v) { return range(v, "a minute 00–59", 0, 59); }},
      {"ss", [](std::string_view v) { return range(v, "a second 00–59", 0, 59); }},
      {"hhmi",
       [](std::string_view v) -> Problem {
         // range returns a message when the value is out of range, so any message fails the time:
         // "2360" fails on the minutes, "2400" on the hours.
         if (v.size() != 4 || range(v.substr(0, 2), "", 0, 23) || range(v.substr(2), "", 0, 59)) {
           return quoted(v) + " is not a time HHMM";
         }
         return std::nullopt;
       }},
      {"iso3166", [](std::string_view v) { return iso3166(v, false); }},
      {"iso3166999", [](std::string_view v) { return iso3166(v, true); }},
      {"iso3166alpha2",
       [](std::string_view v) -> Problem {
         if (isIso3166Alpha2(v)) return std::nullopt;
         return std::string(v) + " is not an ISO 3166 two-letter country code";
       }},
      {"iso3166list",
       [](std::string_view v) -> Problem {
         // Only whole three-digit codes are allowed; each is checked in turn and the first bad one
         // is reported.
         if (v.size() % 3 != 0) return quoted(v) + " is not a list of three-digit country codes";
         for (std::size_t i = 0; i < v.size(); i += 3) {
           if (const Problem p = iso3166(v.substr(i, 3), false)) return p;
         }
         return std::nullopt;
       }},
      {"iso4217",
       [](std::string_view v) -> Problem {
         if (v.size() == 3 && allDigits(v) && isIso4217Numeric(static_cast<int>(digitsValue(v)))) {
           return std::nullopt;
         }
         return std::string(v) + " is not an ISO 4217 currency code";
       }},
      {"iso5218", [](std::string_view v) { return oneOf(v, "0129", "an ISO 5218 sex code (0, 1, 2 or 9)"); }},
      {"yesno", [](std::string_view v) { return oneOf(v, "01", "0 (no) or 1 (yes)"); }},
      {"winding", [](std::string_view v) { return oneOf(v, "019", "a winding direction (0, 1 or 9)"); }},
      {"zero", [](std::string_view v) { return oneOf(v, "0", "0"); }},
      {"hyphen",
       [](std::string_view v) -> Problem {
         // One or more '-' characters and nothing else.
         if (!v.empty() && v.find_first_not_of('-') == std::string_view::npos) return std::nullopt;
         return quoted(v) + " is not the minus sign \"-\"";
       }},
      {"nonzero",
       [](std::string_view v) -> Problem {
         if (allDigits(v) && v.find_first_not_of('0') == std::string_view::npos) {
           return quoted(v) + " may not be zero";
         }
         return std::nullopt;
       }},
      {"nozeroprefix",
       [](std::string_view v) -> Problem {
         // A single "0" passes; only longer values may not start with 0.
         if (v.size() > 1 && v[0] == '0') return quoted(v) + " may not start with 0";
         return std::nullopt;
       }},
      {"hasnondigit",
       [](std::string_view v) -> Problem {
         if (allDigits(v)) return quoted(v) + " needs at least one character that is not a digit";
         return std::nullopt;
       }},
      {"importeridx",
       [](std::string_view v) -> Problem {
         if (v.size() == 1 && kCset64.find(v[0]) != std::string_view::npos) return std::nullopt;
         return quoted(v) + " is not an importer index (0–9, A–Z, a–z, - or _)";
       }},
      {"mediatype",
       [](std::string_view v) -> Problem {
         // `!range(...)` is true when the value lies in that range, so a value passes if it lies
         // in either range: "05" and "85" pass, while "50" fails.
         if (!range(v, "", 1, 10) || !range(v, "", 80, 99)) return std::nullopt;
         return quoted(v) + " is not an AIDC media type (01–10 or 80–99)";
       }},
      {"latitude", [](std::string_view v) { return range(v, "a latitude (0000000000–1800000000)", 0, 1800000000); }},
      {"longitude", [](std::string_view v) { return range(v, "a longitude (0000000000–3600000000)", 0, 3600000000LL); }},
      {"pieceoftotal", pieceOfTotal},
      {"posinseqslash", positionInSequence},
      {"pcenc", pcenc},
      {"iban", iban},
      {"packagetype",
       [](std::string_view v) -> Problem {
         if (isPackageTypeCode(v)) return std::nullopt;
         return std::string(v) + " is not a GS1 package type code";
       }},
      {"couponcode", couponCode},
      {"couponposoffer", couponPositiveOffer},
      {"cset82",
       [](std::string_view v) -> Problem {
         // Reuses gs1CharsetViolation with the dictionary's charset letters: X for set 82, Y for
         // set 39, Z for set 64.
         if (!gs1CharsetViolation('X', v)) return std::nullopt;
         return quoted(v) + " is outside GS1 character set 82";
       }},
      {"cset39",
       [](std::string_view v) -> Problem {
         if (!gs1CharsetViolation('Y', v)) return std::nullopt;
         return quoted(v) + " is outside GS1 character set 39";
       }},
      {"cset64",
       [](std::string_view v) -> Problem {
         if (!gs1CharsetViolation('Z', v)) return std::nullopt;
         return quoted(v) + " is outside GS1 character set 64";
       }},
      {"csetnumeric", notDigits},
  };
  return table;
}

const Linter* findLinter(std::string_view name) {
  const auto& table = linters();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const Linter& l) { return l.name == name; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> gs1LintProblem(std::string_view name, std::string_view value) {
  const Linter* linter = findLinter(name);
  // An unknown name is thrown as invalid_argument rather than returned as a message about the
  // value; isKnownGs1Linter lets a caller check a name first.
  if (!linter) throw std::invalid_argument("unknown GS1 linter " + std::string(name));
  return linter->check(value);
}

bool isKnownGs1Linter(std::string_view name) {
  return findLinter(name) != nullptr;
}

std::vector<std::string_view> knownGs1Linters() {
  std::vector<std::string_view> names;
  for (const Linter& l : linters()) names.push_back(l.name);
  return names;
}

std::optional<std::size_t> gs1CharsetViolation(char charset, std::string_view value) {
  std::string_view allowed;
  switch (charset) {
    case 'N':
      allowed = "0123456789";
      break;
    case 'X':
      allowed = kCset82;
      break;
    case 'Y':
      allowed = kCset39;
      break;
    case 'Z': {
      // base64url, with one or two "=" of padding at the end of a length divisible by three
      std::size_t end = value.size();
      // Padding is considered only when the length is divisible by three, and at most two '=' are
      // stripped. "AB=" (length 3) passes; in "AB==" (length 4), the '=' at index 2 is reported.
      if (value.size() % 3 == 0) {
        while (end > 0 && value.size() - end < 2 && value[end - 1] == '=') --end;
      }
      for (std::size_t i = 0; i < end; ++i) {
        if (kCset64.find(value[i]) == std::string_view::npos) return i;
      }
      return std::nullopt;
    }
    default:
      // Any other charset letter reports position 0.
      return 0;
  }
  const std::size_t at = value.find_first_not_of(allowed);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

std::string gs1CharsetDescription(char charset) {
  switch (charset) {
    case 'N':
      return "this part takes digits only";
    case 'X':
      return "GS1 character set 82 allows only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_";
    case 'Y':
      return "GS1 character set 39 allows only A–Z, 0–9 and #-/";
    case 'Z':
      return "GS1 character set 64 allows only A–Z, a–z, 0–9, - and _ (and = padding at the end)";
    default:
      // Letters without a description get empty text.
      return "";
  }
}

}  // namespace kelm
