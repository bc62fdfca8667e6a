// GS1's Barcode Syntax Dictionary read into records: for every AI its title, the parts its value
// is made of (character set, length, linters), the AIs it needs or excludes, and its role in a
// GS1 Digital Link. The file's own syntax is described in its header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// One part of an AI's value: "N6,yymmd0", "[X..17]", "N3,iso3166".
struct Gs1Component {
  char charset = 'N';  // N digits, X GS1 set 82, Y GS1 set 39, Z GS1 set 64 (base64url)
  int minLength = 0;
  int maxLength = 0;
  bool optional = false;
  std::vector<std::string> linters;  // in the order the dictionary names them
  bool operator==(const Gs1Component&) const = default;
};

// "01+21": the AIs of one alternative, each an AI or a pattern where "n" stands for a digit.
using Gs1AiGroup = std::vector<std::string>;
// "01+21,03+21,8006+21": one group of these must be present.
using Gs1Requisite = std::vector<Gs1AiGroup>;

struct Gs1AiSpec {
  std::string first;  // "3100" of the range 3100-3105; both the same for a single AI
  std::string last;
  bool predefinedLength = false;    // flag "*": no FNC1 separator follows the value
  bool digitalLinkAttribute = false;  // flag "?": may be a Digital Link query attribute
  std::vector<Gs1Component> components;
  std::vector<Gs1Requisite> requisites;  // every req= key must hold
  std::vector<std::string> exclusions;   // ex=: AIs or patterns that may not appear with it
  bool primaryKey = false;                // dlpkey
  // dlpkey=22,10,21|235: each alternative sequence of key qualifiers, in path order.
  std::vector<std::vector<std::string>> qualifierSequences;
  std::string title;

  bool operator==(const Gs1AiSpec&) const = default;
  bool covers(std::string_view ai) const;
  int minLength() const;  // of the whole value: the mandatory parts
  int maxLength() const;
};

struct Gs1SyntaxDictionary {
  std::string release;  // "2026-01-27", from the "# Release:" line
  std::vector<Gs1AiSpec> entries;

  // For each AI of two to four digits, 1 + the position of the entry covering it, or 0: lookups
  // are a table read, not a search (an element string is checked AI by AI, a row at a time).
  std::vector<std::uint16_t> slots;

  // The entry covering `ai`, or none.
  const Gs1AiSpec* find(std::string_view ai) const;

  bool operator==(const Gs1SyntaxDictionary&) const = default;
};

// Reads the dictionary's text. std::invalid_argument naming the line for anything it cannot read.
Gs1SyntaxDictionary parseGs1SyntaxDictionary(std::string_view text);

// Whether `ai` matches `pattern` ("31nn" matches "3103"; "01" only "01").
bool gs1AiMatches(std::string_view pattern, std::string_view ai);

}  // namespace kelm
