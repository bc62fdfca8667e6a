/*
 * Parses the syntax dictionary text line by line into Gs1AiSpec entries and indexes them in a slot
 * table. parseGs1SyntaxDictionary skips blank and comment lines, keeping only the release line. It
 * hands every other line to entry, which splits it into words: an AI or AI range, an optional flag
 * word, format parts read by component, then key=value attributes read by requisite and
 * patternList. Any unreadable line throws std::invalid_argument through bad. Finally each AI a
 * range covers claims one slot, a second claim is refused, and find reads that slot instead of
 * scanning the entries.
 */
#include "encoders/gs1/syntax_dictionary.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace kelm {
namespace {

// A word made only of these characters right after the AI is taken as the flag word; only '*' and
// '?' are recorded from it.
constexpr std::string_view kFlagCharacters = "*!?\"$%&'()+,-./:;<=>@[\\]^_`{|}~";
constexpr std::string_view kCharsets = "NXYZ";

// Empty text is not all digits, so an empty AI or an empty range end fails the checks in entry and
// slotOf.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// Always returns at least one part: empty text gives one empty part, and "a,,b" gives "a", "",
// "b". The callers reject those empty parts, so doubled or trailing separators are refused.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos
                                                                   : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

// Unlike split, a run of spaces, tabs and carriage returns counts as one break, and no empty words
// are produced.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    at = text.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t\r", at);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// Returns -1 for anything but a whole positive decimal: empty text, trailing characters, a
// negative value, zero, or a value too large for int. For example, "17" gives 17 and "17a" gives
// -1.
int number(std::string_view digits) {
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value <= 0) return -1;
  return value;
}

// Accepts two to four characters that are digits or lower-case 'n', so "31nn" and "01" pass but
// "3x" and "31N0" do not.
bool isAiPattern(std::string_view text) {
  if (text.size() < 2 || text.size() > 4) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == 'n'; });
}

// "N6,yymmd0", "[X..17]", "[N2],mi" (the brackets hold the type; linters follow them).
std::optional<Gs1Component> component(std::string_view word) {
  Gs1Component out;
  std::string_view type = word;
  std::string_view linters;
  // A bracketed type marks an optional part. Anything after ']' must start with a comma, so
  // "[N2],mi" leaves linters as ",mi" while "[N2]mi" is refused.
  if (word.starts_with('[')) {
    const std::size_t close = word.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.optional = true;
    type = word.substr(1, close - 1);
    linters = word.substr(close + 1);
    if (!linters.empty() && !linters.starts_with(',')) return std::nullopt;
  } else {
    // Without brackets the type runs up to the first comma, and linters keeps that comma:
    // "N6,yymmd0" gives type "N6" and linters ",yymmd0".
    const std::size_t comma = word.find(',');
    type = word.substr(0, comma);
    if (comma != std::string_view::npos) linters = word.substr(comma);
  }
  if (type.size() < 2 || kCharsets.find(type[0]) == std::string_view::npos) return std::nullopt;
  out.charset = type[0];
  std::string_view length = type.substr(1);
  // A ".." prefix means a length from 1 up to the number: "X..20" gives minLength 1 and maxLength
  // 20, while "N6" gives 6 and 6. A missing or zero length, as in "X.." or "N0", makes number
  // return -1.
  const bool variable = length.starts_with("..");
  if (variable) length.remove_prefix(2);
  out.maxLength = number(length);
  if (out.maxLength < 0) return std::nullopt;
  out.minLength = variable ? 1 : out.maxLength;
  if (!linters.empty()) {
    // The leading comma is dropped before splitting; an empty name, as in "N6," or "N6,,a",
    // refuses the whole part.
    for (std::string_view name : split(linters.substr(1), ',')) {
      if (name.empty()) return std::nullopt;
      out.linters.emplace_back(name);
    }
  }
  return out;
}

// An empty result signals failure to the callers; a readable list is never empty, because split
// yields at least one part.
std::vector<std::string> patternList(std::string_view list) {
  std::vector<std::string> out;
  for (std::string_view p : split(list, ',')) {
    if (!isAiPattern(p)) return {};
    out.emplace_back(p);
  }
  return out;
}

// Commas separate alternatives and '+' joins AIs that must appear together, so "01+21,8006+21"
// gives two groups of two. One bad pattern refuses the whole key.
std::optional<Gs1Requisite> requisite(std::string_view list) {
  Gs1Requisite out;
  for (std::string_view alternative : split(list, ',')) {
    Gs1AiGroup group;
    for (std::string_view p : split(alternative, '+')) {
      if (!isAiPattern(p)) return std::nullopt;
      group.emplace_back(p);
    }
    out.push_back(std::move(group));
  }
  return out;
}

[[noreturn]] void bad(std::size_t lineNumber, std::string_view line, std::string_view why) {
  throw std::invalid_argument("GS1 syntax dictionary line " + std::to_string(lineNumber) + ": " +
                              std::string(why) + ": " + std::string(trimmed(line)));
}

// The text after '#' becomes the title and is cut off before the words are split, so any '#' ends
// the format.
Gs1AiSpec entry(std::string_view line, std::size_t lineNumber) {
  Gs1AiSpec spec;
  const std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) {
    spec.title = std::string(trimmed(line.substr(hash + 1)));
    line = line.substr(0, hash);
  }
  const std::vector<std::string_view> parts = words(line);
  if (parts.size() < 2) bad(lineNumber, line, "an AI and its format are needed");
  // A single AI gives one part, used as both first and last. The check demands digit ends of equal
  // length, two to four digits each, in ascending order, so "3105-3100", "31-3100" and "3100-" are
  // refused.
  const std::vector<std::string_view> range = split(parts[0], '-');
  spec.first = std::string(range.front());
  spec.last = std::string(range.back());
  if (range.size() > 2 || !allDigits(spec.first) || !allDigits(spec.last) ||
      spec.first.size() != spec.last.size() || spec.first.size() < 2 || spec.first.size() > 4 ||
      spec.first > spec.last) {
    bad(lineNumber, line, "not an AI or a range of AIs");
  }
  std::size_t at = 1;
  // The second word counts as the flag word only when it holds nothing but flag characters and is
  // not bracketed; otherwise it is already the first format part.
  if (parts[at].find_first_not_of(kFlagCharacters) == std::string_view::npos &&
      !parts[at].starts_with('[')) {
    spec.predefinedLength = parts[at].find('*') != std::string_view::npos;
    spec.digitalLinkAttribute = parts[at].find('?') != std::string_view::npos;
    ++at;
  }
  for (; at < parts.size(); ++at) {
    const std::string_view word = parts[at];
    if (word.starts_with("req=")) {
      const auto r = requisite(word.substr(4));
      if (!r) bad(lineNumber, line, "unreadable req=");
      spec.requisites.push_back(*r);
    } else if (word.starts_with("ex=")) {
      const std::vector<std::string> list = patternList(word.substr(3));
      if (list.empty()) bad(lineNumber, line, "unreadable ex=");
      spec.exclusions.insert(spec.exclusions.end(), list.begin(), list.end());
    } else if (word == "dlpkey") {
      spec.primaryKey = true;
    } else if (word.starts_with("dlpkey=")) {
      spec.primaryKey = true;
      // Each '|'-separated sequence is a comma list of qualifier patterns, so dlpkey=22,10,21|235
      // gives two sequences.
      for (std::string_view sequence : split(word.substr(7), '|')) {
        const std::vector<std::string> list = patternList(sequence);
        if (list.empty()) bad(lineNumber, line, "unreadable dlpkey=");
        spec.qualifierSequences.push_back(list);
      }
    } else if (word.find('=') != std::string_view::npos) {
      // An attribute this version does not use; a newer dictionary may add such keys.
      continue;
    } else if (!spec.requisites.empty() || !spec.exclusions.empty() || spec.primaryKey) {
      // Format parts must precede the attributes: once req=, ex= or dlpkey has been seen, a
      // further plain word is refused.
      bad(lineNumber, line, "a format part after the attributes");
    } else {
      const auto c = component(word);
      if (!c) bad(lineNumber, line, "unreadable format part \"" + std::string(word) + "\"");
      // These two checks keep every part but the last at a fixed length and keep all optional
      // parts at the end.
      if (!spec.components.empty()) {
        const Gs1Component& previous = spec.components.back();
        if (previous.minLength != previous.maxLength) {
          bad(lineNumber, line, "only the last part may have a variable length");
        }
        if (previous.optional && !c->optional) {
          bad(lineNumber, line, "a mandatory part after an optional one");
        }
      }
      spec.components.push_back(*c);
    }
  }
  if (spec.components.empty()) bad(lineNumber, line, "no format");
  return spec;
}

}  // namespace

// 'n' in the pattern matches any digit, and every other character matches only itself; the lengths
// must be equal, so "31nn" matches "3103" but not "310".
bool gs1AiMatches(std::string_view pattern, std::string_view ai) {
  if (pattern.size() != ai.size()) return false;
  for (std::size_t i = 0; i < ai.size(); ++i) {
    if (pattern[i] == 'n' ? (ai[i] < '0' || ai[i] > '9') : pattern[i] != ai[i]) return false;
  }
  return true;
}

bool Gs1AiSpec::covers(std::string_view ai) const {
  if (ai.size() != first.size() || !allDigits(ai)) return false;
  // The length test matters here: "31000" sorts between "3100" and "3105" as text but is not
  // covered by that range.
  return ai >= first && ai <= last;  // same length, digits only: text order is number order
}

int Gs1AiSpec::minLength() const {
  int total = 0;
  // Optional parts count zero and a variable part counts its minimum of 1, so "N6 [X..20]" gives
  // 6.
  for (const Gs1Component& c : components) total += c.optional ? 0 : c.minLength;
  return total;
}

int Gs1AiSpec::maxLength() const {
  int total = 0;
  // Every part counts its maximum, optional or not, so "N6 [X..20]" gives 26.
  for (const Gs1Component& c : components) total += c.maxLength;
  return total;
}

namespace {

// Where an AI of two to four digits sits in the slot table: the 100 two-digit AIs first, then the
// 1,000 three-digit and the 10,000 four-digit ones.
constexpr std::size_t kSlotCount = 100 + 1000 + 10000;
// The index depends on both digit count and value: "01" gives 1, "010" gives 110 and "0100" gives
// 1200, so AIs of different lengths never share a slot.
std::optional<std::size_t> slotOf(std::string_view ai) {
  if (ai.size() < 2 || ai.size() > 4 || !allDigits(ai)) return std::nullopt;
  std::size_t number = 0;
  for (const char c : ai) number = number * 10 + static_cast<std::size_t>(c - '0');
  const std::size_t base = ai.size() == 2 ? 0 : ai.size() == 3 ? 100 : 1100;
  return base + number;
}

}  // namespace

// A dictionary that is not built by the parser has no slots and falls back to a linear search with
// covers. The slot path returns nothing for an AI that is not two to four digits.
const Gs1AiSpec* Gs1SyntaxDictionary::find(std::string_view ai) const {
  if (!slots.empty()) {
    const std::optional<std::size_t> slot = slotOf(ai);
    if (!slot || slots[*slot] == 0) return nullptr;
    return &entries[slots[*slot] - 1];
  }
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Gs1AiSpec& e) { return e.covers(ai); });
  return it == entries.end() ? nullptr : &*it;
}

Gs1SyntaxDictionary parseGs1SyntaxDictionary(std::string_view text) {
  Gs1SyntaxDictionary dictionary;
  std::size_t lineNumber = 0;
  // Line numbers count every line, including blank and comment lines, so an error names the line
  // as it stands in the text.
  for (std::string_view line : split(text, '\n')) {
    ++lineNumber;
    const std::string_view content = trimmed(line);
    if (content.empty()) continue;
    if (content.starts_with('#')) {
      constexpr std::string_view kRelease = "# Release:";
      // A later "# Release:" line replaces an earlier one; every other comment line is ignored.
      if (content.starts_with(kRelease)) {
        dictionary.release = std::string(trimmed(content.substr(kRelease.size())));
      }
      continue;
    }
    dictionary.entries.push_back(entry(line, lineNumber));
  }
  if (dictionary.entries.empty()) {
    throw std::invalid_argument("GS1 syntax dictionary: no entries");
  }
  // With the entries in the slot table, an AI that two entries cover is found in one pass.
  std::vector<std::uint16_t> owner(kSlotCount, 0);
  // Slots hold 1 plus the entry index so that 0 can mean uncovered; a range such as 3100-3105
  // fills six slots.
  for (std::size_t i = 0; i < dictionary.entries.size(); ++i) {
    const Gs1AiSpec& e = dictionary.entries[i];
    // The dereferences hold because entry has already required both ends to be two to four digits
    // of the same length.
    for (std::size_t slot = *slotOf(e.first); slot <= *slotOf(e.last); ++slot) {
      // Overlapping ranges and repeated AIs are both refused here; the message names the first AI
      // of the entry that makes the second claim.
      if (owner[slot] != 0) {
        throw std::invalid_argument("GS1 syntax dictionary: AI " + e.first + " is given twice");
      }
      owner[slot] = static_cast<std::uint16_t>(i + 1);
    }
  }
  dictionary.slots = std::move(owner);
  return dictionary;
}

}  // namespace kelm
