/*
 * Turns numbers typed into the inputs panel into stored values: each whole-number rule rounds half
 * away from zero and then clamps to its row's range, and the logo share converts between a
 * percentage and a fraction.
 */
#include "ui/entry_rules.h"

#include <algorithm>

#include "labels/batch.h"
#include "models/number_format.h"

namespace kelm::entry {
namespace {

std::int64_t roundedWithin(double entered, std::int64_t low, std::int64_t high) {
  // Rounding comes before clamping: 12.5 rounds to 13 and then clamps to 12 for the prefix length,
  // and -0.5 rounds to -1 and then clamps to 0 for the filter.
  return std::clamp(roundHalfAway(entered), low, high);
}

}  // namespace

std::int64_t companyPrefixLength(double entered) {
  return roundedWithin(entered, kMinCompanyPrefixLength, kMaxCompanyPrefixLength);
}

std::int64_t epcFilter(double entered) {
  return roundedWithin(entered, 0, kMaxEpcFilter);
}

std::int64_t batchStart(double entered) {
  return roundHalfAway(entered);
}

std::int64_t batchCount(double entered) {
  return roundedWithin(entered, 1, Batch::kMaxCount);
}

std::int64_t batchPadding(double entered) {
  return roundedWithin(entered, 0, Batch::kMaxPadding);
}

std::int64_t batchColumns(double entered) {
  return roundedWithin(entered, 0, kMaxBatchColumns);
}

double logoEcBudget(double enteredPercent) {
  return std::clamp(enteredPercent / 100.0, kMinLogoEcBudget, kMaxLogoEcBudget);
}

double logoEcSharePercent(double budget) {
  return static_cast<double>(roundHalfAway(budget * 100.0));
}

}  // namespace kelm::entry
