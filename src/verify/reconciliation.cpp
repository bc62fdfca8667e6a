/*
 * Matches the codes read from a page against the items expected on it. Both sides reduce to a key:
 * a GS1 element string with its AIs sorted, or plain text. A first pass gives each readable code
 * to the expected item with its key, marking repeats as duplicated and a wrong symbology
 * identifier as differs. A second pass pairs codes that matched nothing with still-missing items,
 * by their (01) and (21) values or by text equal to the element string, and reports what differs;
 * anything left over is unexpected.
 */
#include "verify/reconciliation.h"

#include <algorithm>
#include <unordered_map>

#include "verify/scanned_gs1.h"

namespace kelm {
namespace {

std::string gs1Key(Gs1Elements elements) {
  // A scanner's data means the same whatever order its AIs stand in.
  std::stable_sort(elements.begin(), elements.end(),
                   [](const Gs1Element& a, const Gs1Element& b) { return a.ai < b.ai; });
  // The G and T prefixes keep a GS1 key from ever equalling a plain-text key, even when the
  // characters are the same.
  return "G" + shownElements(elements);
}

std::string valueOf(const Gs1Elements& elements, std::string_view ai) {
  for (const Gs1Element& e : elements) {
    if (e.ai == ai) return e.value;
  }
  return "";
}

// What differs between two element strings, AI by AI.
std::string aiDifferences(const Gs1Elements& expected, const Gs1Elements& read) {
  std::string out;
  const auto add = [&](const std::string& text) { out += (out.empty() ? "" : "; ") + text; };
  for (const Gs1Element& e : expected) {
    const auto it = std::find_if(read.begin(), read.end(), [&](const Gs1Element& r) { return r.ai == e.ai; });
    if (it == read.end()) {
      add("AI (" + e.ai + ") is missing");
    } else if (it->value != e.value) {
      add("AI (" + e.ai + ") reads " + it->value + ", expected " + e.value);
    }
  }
  for (const Gs1Element& r : read) {
    if (std::none_of(expected.begin(), expected.end(), [&](const Gs1Element& e) { return e.ai == r.ai; })) {
      add("AI (" + r.ai + ") " + r.value + " is not expected");
    }
  }
  return out;
}

}  // namespace

std::string matchKey(const ExpectedSymbol& symbol) {
  return symbol.elements ? gs1Key(*symbol.elements) : "T" + symbol.payload;
}

std::string matchKey(const FoundCode& code) {
  if (code.gs1) {
    if (const auto elements = scannedGs1Elements(code.bytes)) return gs1Key(*elements);
  }
  // A GS1 code whose bytes do not parse as elements falls back to its text key, so it can only
  // match a text item.
  return "T" + code.text;
}

std::string_view label(Reconciliation::Outcome outcome) {
  switch (outcome) {
    case Reconciliation::Outcome::found:
      return "found";
    case Reconciliation::Outcome::missing:
      return "missing";
    case Reconciliation::Outcome::duplicated:
      return "duplicated";
    case Reconciliation::Outcome::differs:
      return "differs";
  }
  return "";
}

bool Reconciliation::reconciles() const {
  // Every expected item must be found exactly once, with no unreadable or unexpected code left
  // over.
  return unexpected.empty() && unreadable.empty() &&
         std::all_of(lines.begin(), lines.end(), [](const Line& l) { return l.outcome == Outcome::found; });
}

std::size_t Reconciliation::count(Outcome outcome) const {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.outcome == outcome; }));
}

Reconciliation reconcile(const std::vector<ExpectedSymbol>& expected,
                         const std::vector<VerifiedCode>& codes) {
  Reconciliation result;
  result.lines.resize(expected.size());
  std::unordered_map<std::string, std::vector<std::size_t>> byKey;
  byKey.reserve(expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    result.lines[i].expected = i;
    byKey[matchKey(expected[i])].push_back(i);
  }
  std::unordered_map<std::string, std::size_t> taken;  // codes matched to each key so far
  std::vector<std::size_t> unmatched;
  for (std::size_t c = 0; c < codes.size(); ++c) {
    const FoundCode& code = codes[c].code;
    if (!code.readable) {
      result.unreadable.push_back(c);
      continue;
    }
    const std::string key = matchKey(code);
    const auto it = byKey.find(key);
    if (it == byKey.end()) {
      unmatched.push_back(c);
      continue;
    }
    // Equal payloads are handed out in log order; a read beyond their number duplicates the last.
    std::size_t& n = taken[key];
    // Example: two items at indices 3 and 5 share a key. The first read goes to 3 and the second
    // to 5. A third read, with the count clamped to the last slot, goes to 5 again and makes that
    // line duplicated.
    const std::size_t index = it->second[std::min(n, it->second.size() - 1)];
    ++n;
    Reconciliation::Line& line = result.lines[index];
    line.codes.push_back(c);
    if (line.codes.size() > 1) {
      line.outcome = Reconciliation::Outcome::duplicated;
      continue;
    }
    // The symbology identifier is checked only for a line's first code; an item with an empty aim
    // skips the check.
    const std::string aim = expected[index].aim();
    if (!aim.empty() && aim != code.aim) {
      line.outcome = Reconciliation::Outcome::differs;
      line.detail = "reads with symbology identifier " + code.aim + ", expected " + aim;
    } else {
      line.outcome = Reconciliation::Outcome::found;
    }
  }
  // A code that matched nothing may still be an expected item misprinted: one whose GS1 key
  // (01) and (21) match a missing item's, or whose text is a missing item's element string.
  std::unordered_map<std::string, std::size_t> missingByIdentity;
  for (const Reconciliation::Line& line : result.lines) {
    if (line.outcome != Reconciliation::Outcome::missing) continue;
    const ExpectedSymbol& symbol = expected[line.expected];
    if (symbol.elements) {
      // emplace keeps the first item for an identity, so when two missing items share (01) and
      // (21), only the first is offered to misprinted codes.
      missingByIdentity.emplace("G" + valueOf(*symbol.elements, "01") + "|" +
                                    valueOf(*symbol.elements, "21"),
                                line.expected);
      // The plain-text identity is offered only for GS1 items, to catch an element string printed
      // as ordinary text.
      missingByIdentity.emplace("T" + symbol.payload, line.expected);
    }
  }
  for (std::size_t c : unmatched) {
    const FoundCode& code = codes[c].code;
    std::string identity = "T" + code.text;
    std::optional<Gs1Elements> read;
    if (code.gs1) read = scannedGs1Elements(code.bytes);
    if (read) identity = "G" + valueOf(*read, "01") + "|" + valueOf(*read, "21");
    const auto it = missingByIdentity.find(identity);
    if (it == missingByIdentity.end()) {
      result.unexpected.push_back(c);
      continue;
    }
    Reconciliation::Line& line = result.lines[it->second];
    // Erasing the entry lets each missing item claim at most one stray code; later codes with the
    // same identity become unexpected.
    missingByIdentity.erase(it);
    line.codes.push_back(c);
    line.outcome = Reconciliation::Outcome::differs;
    // A G identity exists only for items with elements, so the dereference always has a value; a
    // code matched by text carries no parsed elements.
    line.detail = read ? aiDifferences(*expected[line.expected].elements, *read)
                       : "carries the element string as plain text (" + code.aim + "), not GS1 data";
  }
  return result;
}

}  // namespace kelm
