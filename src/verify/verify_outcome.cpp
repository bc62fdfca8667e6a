/*
 * Gathers the verified codes and the expected symbols into one outcome, reconciles them on
 * request, and decides whether the run passes.
 */
#include "verify/verify_outcome.h"

#include <algorithm>

#include "verify/scanned_gs1.h"

namespace kelm {

std::string readPayload(const FoundCode& code) {
  if (code.gs1) {
    // GS1 bytes that parse into known AIs are shown bracketed; otherwise, and for non-GS1 codes,
    // the decoded text is used.
    if (const auto elements = scannedGs1Elements(code.bytes)) return shownElements(*elements);
  }
  return code.text;
}

std::size_t VerifyOutcome::readableCount() const {
  return static_cast<std::size_t>(std::count_if(found.codes.begin(), found.codes.end(),
                                                [](const VerifiedCode& c) { return c.code.readable; }));
}

std::size_t VerifyOutcome::unreadableCount() const { return found.codes.size() - readableCount(); }

bool VerifyOutcome::passes() const {
  if (reconciliation) return reconciliation->reconciles();
  // Without reconciliation, a run fails when no code was read or when any code is unreadable.
  return readableCount() > 0 && unreadableCount() == 0;
}

VerifyOutcome verifyOutcome(std::vector<std::string> files, VerifiedFiles found, std::string expectedFrom,
                            std::vector<ExpectedSymbol> expected, bool reconcileAgainst) {
  VerifyOutcome outcome{.files = std::move(files),
                        .found = std::move(found),
                        .expectedFrom = std::move(expectedFrom),
                        .expected = std::move(expected)};
  // Sized to every found code before the early return, so the report can index it by code even
  // when nothing is reconciled; those entries stay empty.
  outcome.expectedOfCode.resize(outcome.found.codes.size());
  if (!reconcileAgainst) return outcome;
  outcome.reconciliation = reconcile(outcome.expected, outcome.found.codes);
  for (const Reconciliation::Line& line : outcome.reconciliation->lines) {
    // Each code listed on a line points back to that line's expected symbol; codes on no line stay
    // empty.
    for (std::size_t c : line.codes) outcome.expectedOfCode[c] = line.expected;
  }
  return outcome;
}

}  // namespace kelm
