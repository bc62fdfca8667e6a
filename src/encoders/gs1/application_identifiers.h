// The words Kelm's messages use for the GS1 Application Identifiers people meet most. Everything
// GS1 defines about an AI (format, linters, pairing) comes from the syntax dictionary instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

struct ApplicationIdentifier {
  std::string_view first;   // "17"; a range such as 3100–3105 gives its ends
  std::string_view last;
  std::string_view name;  // in Kelm's messages: "expiry date"

  bool covers(std::string_view ai) const;
};

// Every AI Kelm has a name for, in GS1's order.
const std::vector<ApplicationIdentifier>& applicationIdentifiers();

// The entry covering `ai`, or none.
const ApplicationIdentifier* findApplicationIdentifier(std::string_view ai);

// "AI (17) expiry date", or "AI (8030)" for an AI Kelm has no name for.
std::string aiLabel(std::string_view ai);

}  // namespace kelm
