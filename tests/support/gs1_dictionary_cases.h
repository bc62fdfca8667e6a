// Test cases made from GS1's syntax dictionary itself: for every AI a valid value built from its
// format, values that break each linter and each length bound, element strings that keep or
// break each requisite and exclusion, and Digital Link element sets for each primary key.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "encoders/gs1/element_string.h"
#include "encoders/gs1/linters.h"
#include "encoders/gs1/syntax_dictionary.h"

namespace kelm::testing {

// Every AI the dictionary defines, ranges spelt out ("3100" … "3105").
inline std::vector<std::string> everyAi(const Gs1SyntaxDictionary& dictionary) {
  std::vector<std::string> ais;
  for (const Gs1AiSpec& spec : dictionary.entries) {
    const int first = std::stoi(spec.first);
    const int last = std::stoi(spec.last);
    for (int n = first; n <= last; ++n) {
      std::string ai = std::to_string(n);
      ai.insert(0, spec.first.size() - ai.size(), '0');
      ais.push_back(ai);
    }
  }
  return ais;
}

// Values that pass one linter, each a known-good sample rather than one worked out by the code
// under test (check digits excepted: they are searched for among all candidates).
inline const std::map<std::string, std::string>& linterSamples() {
  static const std::map<std::string, std::string> samples = {
      {"yymmd0", "250100"},  // day 00: the day is unknown
      {"yymmdd", "240229"},   // a leap day
      {"yyyymmdd", "20000229"},
      {"hhmi", "2359"},
      {"hh", "23"},
      {"mi", "59"},
      {"ss", "59"},
      {"iso3166", "276"},
      {"iso3166999", "999"},
      {"iso3166alpha2", "DE"},
      {"iso4217", "978"},
      {"iso5218", "9"},
      {"yesno", "1"},
      {"winding", "9"},
      {"zero", "0"},
      {"nozeroprefix", "1200"},
      {"latitude", "1800000000"},
      {"longitude", "3600000000"},
      {"mediatype", "80"},
      {"pieceoftotal", "0202"},
      {"posinseqslash", "2/3"},
      {"hyphen", "-"},
      {"importeridx", "_"},
      {"packagetype", "BX"},
      {"iban", "GB82WEST12345698765432"},
      // GS1's example of a North American coupon code.
      {"couponcode", "106141416543213500110000310123196000"},
      {"couponposoffer", "006141411234560000001"},
      {"pcenc", "A%20B"},
      {"hasnondigit", "1234AB"},
  };
  return samples;
}

// Values that fail one linter while keeping its part's character set and length.
inline const std::map<std::string, std::string>& linterBreakers() {
  static const std::map<std::string, std::string> breakers = {
      {"yymmd0", "251301"},   {"yymmdd", "230229"},     {"yyyymmdd", "19000229"},
      {"hhmi", "2400"},       {"hh", "24"},             {"mi", "60"},
      {"ss", "60"},           {"iso3166", "999"},       {"iso3166999", "998"},
      {"iso3166alpha2", "ZZ"}, {"iso4217", "001"},      {"iso5218", "3"},
      {"yesno", "2"},         {"winding", "2"},         {"zero", "1"},
      {"nozeroprefix", "0120"}, {"latitude", "1800000001"}, {"longitude", "3600000001"},
      {"mediatype", "11"},    {"pieceoftotal", "0302"}, {"posinseqslash", "3/2"},
      {"hyphen", "+"},        {"importeridx", "+"},     {"packagetype", "QQQQ"},
      {"iban", "GB83WEST12345698765432"},
      {"couponcode", "706141416543213500110000310123196000"},
      {"couponposoffer", "206141411234560000001"},
      {"pcenc", "A%2GB"},     {"hasnondigit", "123456"}, {"nonzero", "0"},
      {"gcppos1", "ABCD12"},  {"gcppos2", "1ABCD2"},
  };
  return breakers;
}

// Characters each character set allows, for filling parts without a linter.
inline std::string fill(char charset, std::size_t length) {
  std::string_view pattern;
  switch (charset) {
    case 'N':
      pattern = "1234567890";
      break;
    case 'X':
      pattern = "Ab1-%/z.";
      break;
    case 'Y':
      pattern = "AB1#-/";
      break;
    default:
      pattern = "Ab1_-z";
  }
  std::string out;
  while (out.size() < length) out += pattern[out.size() % pattern.size()];
  return out;
}

// A part of `component` that passes all its linters: a sample when a linter dictates the
// content, a filler otherwise; a check digit or check character pair completes it.
inline std::string validPart(const Gs1Component& component) {
  const std::size_t fixed = static_cast<std::size_t>(component.maxLength);
  const bool variable = component.minLength != component.maxLength;
  const auto has = [&](std::string_view name) {
    return std::find(component.linters.begin(), component.linters.end(), name) !=
           component.linters.end();
  };
  std::string part;
  for (const std::string& linter : component.linters) {
    const auto sample = linterSamples().find(linter);
    if (sample != linterSamples().end() && !has("csum") && !has("csumalpha")) {
      part = sample->second;
    }
  }
  if (part.empty()) {
    if (has("nonzero")) {
      part = std::string(fixed, '1');
    } else if (has("csum")) {
      part = fill('N', fixed - 1);
    } else if (has("csumalpha")) {
      part = "1234AB7";
    } else {
      part = fill(component.charset, variable ? std::min<std::size_t>(fixed, 7) : fixed);
      if ((has("gcppos1") || has("gcppos2")) && component.charset != 'N') part = "1234AB";
    }
    if (has("csum")) {
      for (char d = '0'; d <= '9'; ++d) {
        if (!gs1LintProblem("csum", part + d)) {
          part += d;
          break;
        }
      }
    }
    if (has("csumalpha")) {
      const std::string cset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
      std::string done;
      for (char a : cset32) {
        for (char b : cset32) {
          if (done.empty() && !gs1LintProblem("csumalpha", part + a + b)) done = part + a + b;
        }
      }
      part = done;
    }
  }
  return part;
}

// A valid value: every part, the optional ones included when `withOptional`.
inline std::string validValue(const Gs1AiSpec& spec, bool withOptional = true) {
  std::string value;
  for (const Gs1Component& c : spec.components) {
    if (c.optional && !withOptional) break;
    value += validPart(c);
  }
  return value;
}

// `text` with its last two characters replaced by GS1 check characters, changing its last digit
// until a pair of the same kind (digits for digits) fits; empty when none does.
inline std::string withCheckCharacters(const std::string& text) {
  const bool digitsOnly =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const std::string pairs = digitsOnly ? "23456789" : "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
  // Digits-only check characters need a small weighted sum: a two-digit body.
  std::string body = digitsOnly ? std::string("00") : text.substr(0, text.size() - 2);
  const bool vary = digitsOnly;
  for (int variant = 0; variant < (vary ? 100 : 1); ++variant) {
    if (vary) {
      body[body.size() - 2] = static_cast<char>('0' + variant / 10);
      body.back() = static_cast<char>('0' + variant % 10);
    }
    for (char a : pairs) {
      for (char b : pairs) {
        if (!gs1LintProblem("csumalpha", body + a + b)) return body + a + b;
      }
    }
  }
  return "";
}

struct BrokenValue {
  std::string value;
  std::string rule;  // "csum", "length below 6", …
};

// For each linter of each part, the valid value with that part replaced by one that breaks it
// (linters a part's own character set cannot break, such as gcppos1 on digits, are skipped).
inline std::vector<BrokenValue> linterBreaks(const Gs1AiSpec& spec) {
  std::vector<BrokenValue> out;
  for (std::size_t i = 0; i < spec.components.size(); ++i) {
    const Gs1Component& c = spec.components[i];
    for (const std::string& linter : c.linters) {
      std::string bad;
      if (linter == "csum") {
        bad = validPart(c);
        bad.back() = bad.back() == '9' ? '0' : static_cast<char>(bad.back() + 1);
      } else if (linter == "csumalpha") {
        bad = validPart(c);
        bad.back() = bad.back() == 'Z' ? '2' : (bad.back() == '9' ? 'A' : 'Z');
      } else if (const auto b = linterBreakers().find(linter); b != linterBreakers().end()) {
        bad = b->second;
        if (linter == "nonzero") bad = std::string(static_cast<std::size_t>(c.maxLength), '0');
        if ((linter == "gcppos1" || linter == "gcppos2") && c.charset == 'N') continue;
      } else {
        continue;
      }
      // A part that also carries check characters keeps them right, so that only `linter` fails.
      const bool checked = std::find(c.linters.begin(), c.linters.end(), "csumalpha") !=
                           c.linters.end();
      if (checked && linter != "csumalpha") bad = withCheckCharacters(bad);
      if (bad.empty() || !gs1LintProblem(linter, bad)) continue;
      std::string value;
      for (std::size_t j = 0; j < spec.components.size(); ++j) {
        value += j == i ? bad : validPart(spec.components[j]);
      }
      out.push_back({value, linter});
    }
  }
  return out;
}

// One value a character too short and one too long.
inline std::vector<BrokenValue> lengthBreaks(const Gs1AiSpec& spec) {
  std::string shortest;  // the mandatory parts, a variable one at its shortest
  for (const Gs1Component& c : spec.components) {
    if (c.optional) break;
    shortest += validPart(c).substr(0, static_cast<std::size_t>(c.minLength));
  }
  std::vector<BrokenValue> out;
  out.push_back({shortest.substr(0, shortest.size() - 1),
                 "length below " + std::to_string(spec.minLength())});
  std::string longest;
  for (const Gs1Component& c : spec.components) {
    std::string part = validPart(c);
    if (c.minLength != c.maxLength) {
      part += fill(c.charset, static_cast<std::size_t>(c.maxLength) - part.size());
    }
    longest += part;
  }
  out.push_back({longest + fill(spec.components.back().charset, 1),
                 "length above " + std::to_string(spec.maxLength())});
  return out;
}

// The AI a pattern names: itself, or the first AI of the dictionary it matches other than `not`.
inline std::string concreteAi(const Gs1SyntaxDictionary& dictionary, const std::string& pattern,
                              const std::string& avoid = "") {
  if (pattern.find('n') == std::string::npos) return pattern;
  for (const std::string& ai : everyAi(dictionary)) {
    if (ai != avoid && gs1AiMatches(pattern, ai)) return ai;
  }
  return pattern;
}

inline bool excludes(const Gs1SyntaxDictionary& dictionary, const std::string& a,
                     const std::string& b) {
  const Gs1AiSpec* spec = dictionary.find(a);
  return a != b && spec &&
         std::any_of(spec->exclusions.begin(), spec->exclusions.end(),
                     [&](const std::string& p) { return gs1AiMatches(p, b); });
}

inline bool conflicts(const Gs1SyntaxDictionary& dictionary, const Gs1Elements& elements,
                      const std::string& ai) {
  return std::any_of(elements.begin(), elements.end(), [&](const Gs1Element& e) {
    return excludes(dictionary, e.ai, ai) || excludes(dictionary, ai, e.ai);
  });
}

inline bool has(const Gs1Elements& elements, const std::string& ai) {
  return std::any_of(elements.begin(), elements.end(),
                     [&](const Gs1Element& e) { return e.ai == ai; });
}

// `elements` completed with what their requisites need, each from the first alternative that
// excludes nothing present; none when no such completion is found.
inline std::optional<Gs1Elements> withRequisites(const Gs1SyntaxDictionary& dictionary,
                                                 Gs1Elements elements) {
  for (int round = 0; round < 16; ++round) {
    bool added = false;
    for (std::size_t i = 0; i < elements.size() && !added; ++i) {
      const Gs1AiSpec* spec = dictionary.find(elements[i].ai);
      if (!spec) return std::nullopt;
      for (const Gs1Requisite& requisite : spec->requisites) {
        const auto groupMet = [&](const Gs1AiGroup& group) {
          return std::all_of(group.begin(), group.end(), [&](const std::string& p) {
            return std::any_of(elements.begin(), elements.end(),
                               [&](const Gs1Element& e) { return gs1AiMatches(p, e.ai); });
          });
        };
        if (std::any_of(requisite.begin(), requisite.end(), groupMet)) continue;
        for (const Gs1AiGroup& group : requisite) {
          Gs1Elements extra;
          bool fits = true;
          for (const std::string& pattern : group) {
            const std::string ai = concreteAi(dictionary, pattern);
            if (has(elements, ai) || has(extra, ai)) continue;
            Gs1Elements together = elements;
            together.insert(together.end(), extra.begin(), extra.end());
            if (conflicts(dictionary, together, ai)) {
              fits = false;
              break;
            }
            extra.push_back({ai, validValue(*dictionary.find(ai))});
          }
          if (!fits) continue;
          elements.insert(elements.end(), extra.begin(), extra.end());
          added = true;
          break;
        }
        if (!added) return std::nullopt;
        break;
      }
    }
    if (!added) return elements;
  }
  return std::nullopt;
}

// The AIs and values of a GS1 symbol's raw content as a scanner reports it: AIs of predefined
// length end after their length, the others at GS (0x1D) or at the end.
inline Gs1Elements readScannedElements(const Gs1SyntaxDictionary& dictionary,
                                       std::string_view bytes) {
  Gs1Elements out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Gs1AiSpec* spec = nullptr;
    std::size_t aiLength = 2;
    for (; aiLength <= 4 && !spec; ++aiLength) spec = dictionary.find(bytes.substr(at, aiLength));
    --aiLength;
    if (!spec) return out;
    const std::string ai(bytes.substr(at, aiLength));
    at += aiLength;
    std::size_t end = spec->predefinedLength
                          ? at + static_cast<std::size_t>(spec->maxLength())
                          : std::min(bytes.find('\x1d', at), bytes.size());
    out.push_back({ai, std::string(bytes.substr(at, end - at))});
    at = end < bytes.size() && bytes[end] == '\x1d' ? end + 1 : end;
  }
  return out;
}

}  // namespace kelm::testing
