/*
 * Builds a GS1 Digital Link URI from parsed elements, or throws FormatError when the elements
 * cannot form one. Exact repeats are dropped first. Then the single primary key is found, and
 * qualifierSequence picks which of the key's qualifier sequences goes into the path. Every element
 * left out of the path must be a data attribute; those go into the query in their given order. AIs
 * are looked up through specOf, so an AI the dictionary does not know fails the call.
 */
#include "encoders/gs1/digital_link.h"

#include <algorithm>

#include "encoders/gs1/application_identifiers.h"
#include "encoders/gs1/carried_dictionary.h"
#include "encoders/sgtin.h"
#include "models/errors.h"

namespace kelm {
namespace {

// Appended to the errors whose elements could still be encoded as an element string.
constexpr std::string_view kUseElementString =
    "; carry these AIs as a GS1 element string instead";

// Each AI once: GS1 allows an AI again with the same value, a URI carries it once.
Gs1Elements withoutRepeats(const Gs1Elements& elements) {
  Gs1Elements out;
  for (const Gs1Element& e : elements) {
    // Compares AI and value together, so only exact duplicates collapse, and the first occurrence
    // keeps its place. The same AI with two different values keeps both elements.
    if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
  }
  return out;
}

// Throws instead of returning null, so callers always get a spec back.
const Gs1AiSpec& specOf(const Gs1SyntaxDictionary& dictionary, const Gs1Element& e) {
  const Gs1AiSpec* spec = dictionary.find(e.ai);
  if (!spec) throw FormatError("(" + e.ai + ") is not a GS1 Application Identifier.", e.value);
  return *spec;
}

bool contains(const std::vector<std::string>& list, std::string_view ai) {
  return std::find(list.begin(), list.end(), ai) != list.end();
}

// Of the key's qualifier sequences, the one holding the most AIs present that could not go in
// the query (those that are no data attribute), then the most AIs present; the first on a tie.
const std::vector<std::string>* qualifierSequence(const Gs1SyntaxDictionary& dictionary,
                                                  const Gs1AiSpec& key,
                                                  const Gs1Elements& elements) {
  const std::vector<std::string>* best = nullptr;
  // Scores compare as pairs, lexicographically. The count of non-attribute AIs decides; the total
  // count of AIs present breaks ties. For example, a score of (1,1) beats (0,3).
  std::pair<std::size_t, std::size_t> bestScore{0, 0};
  for (const std::vector<std::string>& sequence : key.qualifierSequences) {
    std::pair<std::size_t, std::size_t> score{0, 0};
    for (const Gs1Element& e : elements) {
      if (!contains(sequence, e.ai)) continue;
      const Gs1AiSpec* spec = dictionary.find(e.ai);
      // An AI missing from the dictionary still adds to the total count, but never to the first
      // count.
      if (spec && !spec->digitalLinkAttribute) ++score.first;
      ++score.second;
    }
    // Only a strictly higher score replaces best, so the earliest sequence wins a tie. The first
    // sequence is always taken, even with a score of (0,0). A key with no sequences gives null.
    if (!best || score > bestScore) {
      best = &sequence;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

std::string gs1DigitalLink(std::string_view base, const Gs1Elements& given,
                           const Gs1SyntaxDictionary& dictionary) {
  // Repeats are removed before the key search, so one key given twice with the same value counts
  // as one key, not two.
  const Gs1Elements elements = withoutRepeats(given);
  const Gs1Element* key = nullptr;
  for (const Gs1Element& e : elements) {
    if (!specOf(dictionary, e).primaryKey) continue;
    if (key) {
      throw FormatError("A GS1 Digital Link holds one primary key, but " + aiLabel(key->ai) +
                            " and " + aiLabel(e.ai) + " are both keys" +
                            std::string(kUseElementString),
                        e.value);
    }
    // Points into the local copy `elements`, which lives until the function returns.
    key = &e;
  }
  if (!key) {
    throw FormatError("A GS1 Digital Link needs a primary key such as AI (01) GTIN or AI (00) SSCC");
  }
  const Gs1AiSpec& keySpec = specOf(dictionary, *key);
  // The path is the base unchanged, then "/AI/value" with the value percent-encoded.
  std::string uri = std::string(base) + "/" + key->ai + "/" + percentEncodePathValue(key->value);

  // Records every AI placed in the path, so the query loop below skips it.
  std::vector<std::string> inPath{key->ai};
  if (const auto* sequence = qualifierSequence(dictionary, keySpec, elements)) {
    // Qualifiers appear in the sequence's order, not the input's. A sequence AI absent from the
    // elements adds nothing.
    for (const std::string& qualifier : *sequence) {
      for (const Gs1Element& e : elements) {
        if (e.ai != qualifier) continue;
        uri += "/" + e.ai + "/" + percentEncodePathValue(e.value);
        inPath.push_back(e.ai);
      }
    }
  }

  // The first query pair opens with '?' and every later one with '&'.
  char separator = '?';
  for (const Gs1Element& e : elements) {
    if (contains(inPath, e.ai)) continue;
    if (!specOf(dictionary, e).digitalLinkAttribute) {
      // Separates an AI that qualifies this key in some other sequence (one not chosen here) from
      // an AI never allowed with this key. The two cases give different messages.
      const bool qualifierElsewhere = std::any_of(
          keySpec.qualifierSequences.begin(), keySpec.qualifierSequences.end(),
          [&](const std::vector<std::string>& s) { return contains(s, e.ai); });
      throw FormatError(
          aiLabel(e.ai) + " may not be in a GS1 Digital Link with " + aiLabel(key->ai) +
              (qualifierElsewhere
                   ? ": it qualifies the key only without the qualifiers given with it"
                   : ": GS1 does not allow it as a data attribute") +
              std::string(kUseElementString),
          e.value);
    }
    // Query values use the same percent-encoding as the path segments.
    uri += separator + e.ai + "=" + percentEncodePathValue(e.value);
    separator = '&';
  }
  return uri;
}

// Uses the dictionary returned by gs1Dictionary().
std::string gs1DigitalLink(std::string_view base, const Gs1Elements& elements) {
  return gs1DigitalLink(base, elements, gs1Dictionary());
}

}  // namespace kelm
