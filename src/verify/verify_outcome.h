// Everything `kelm verify` found, held together for its table, its JSON and its PDF report:
// the codes, what was expected of them and how they reconcile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verify/expected_items.h"
#include "verify/reconciliation.h"
#include "verify/verify_files.h"

namespace kelm {

struct VerifyOutcome {
  std::vector<std::string> files;
  VerifiedFiles found;
  // What the codes were held against: "design.kelm", "run.csv"; empty when nothing was expected.
  std::string expectedFrom;
  std::vector<ExpectedSymbol> expected;
  std::optional<Reconciliation> reconciliation;
  // For each code, the expected symbol it was matched to.
  std::vector<std::optional<std::size_t>> expectedOfCode;

  // Exit 0's condition: everything reconciles; with nothing expected, at least one code read and
  // none unreadable.
  bool passes() const;
  std::size_t readableCount() const;
  std::size_t unreadableCount() const;
};

VerifyOutcome verifyOutcome(std::vector<std::string> files, VerifiedFiles found, std::string expectedFrom,
                            std::vector<ExpectedSymbol> expected, bool reconcileAgainst);

// A code's payload as the log shows it: GS1 data as "(01)…(21)…", anything else as its text.
std::string readPayload(const FoundCode& code);

}  // namespace kelm
