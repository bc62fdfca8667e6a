// The GS1 Application Identifiers Kelm names and pairs: GS1's own title and data format for each,
// the words Kelm's messages use, and which AIs it must appear with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

struct ApplicationIdentifier {
  std::string_view first;   // "17"; a range such as 3100–3105 gives its ends
  std::string_view last;
  std::string_view title;   // GS1's title: "USE BY or EXPIRY"
  std::string_view name;    // in Kelm's messages: "expiry date"
  std::string_view format;  // GS1's data format: "N6,yymmd0", "X..20"
  // GS1's pairing rule: alternatives separated by ",", AIs required together by "+"
  // ("01,02,03,8006,8026"); empty when the AI stands alone.
  std::string_view pairedWith;
  bool predefinedLength = false;

  bool covers(std::string_view ai) const;
  // The value's length range, from the format: N6 is 6–6, X..20 is 1–20.
  int minLength() const;
  int maxLength() const;
  bool numeric() const { return format.starts_with('N'); }
};

// Every AI Kelm knows by name, in GS1's order.
const std::vector<ApplicationIdentifier>& applicationIdentifiers();

// The entry covering `ai`, or none.
const ApplicationIdentifier* findApplicationIdentifier(std::string_view ai);

// "AI (17) expiry date", or "AI (8030)" for an AI Kelm has no name for.
std::string aiLabel(std::string_view ai);

}  // namespace kelm
