// The codes found held against the symbols expected: every expected symbol found exactly once
// with its exact payload (GS1 data AI by AI, with its symbology identifier); what is missing,
// read more than once, carries other data, was never expected or could not be read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "verify/expected_items.h"
#include "verify/verified_code.h"

namespace kelm {

struct Reconciliation {
  enum class Outcome { found, missing, duplicated, differs };
  struct Line {
    std::size_t expected = 0;         // index into the expected symbols
    Outcome outcome = Outcome::missing;
    std::vector<std::size_t> codes;   // the codes read for it, indices into the found codes
    std::string detail;               // what differs
  };
  std::vector<Line> lines;               // one an expected symbol, in log order
  std::vector<std::size_t> unexpected;   // readable codes no expected symbol accounts for
  std::vector<std::size_t> unreadable;   // code-like ink that does not decode

  bool reconciles() const;
  std::size_t count(Outcome outcome) const;
};

Reconciliation reconcile(const std::vector<ExpectedSymbol>& expected,
                         const std::vector<VerifiedCode>& codes);

std::string_view label(Reconciliation::Outcome outcome);

// The key a payload is matched by: GS1 data by its AIs in order, anything else by its text.
std::string matchKey(const ExpectedSymbol& symbol);
std::string matchKey(const FoundCode& code);

}  // namespace kelm
