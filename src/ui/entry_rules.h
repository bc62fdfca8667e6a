// What the inputs panel stores for a number the user entered, where the stored value is not the
// number itself: whole numbers round half away from zero, then clamp to the row's range.
#pragma once

#include <cstdint>

namespace kelm::entry {

inline constexpr std::int64_t kMinCompanyPrefixLength = 6;
inline constexpr std::int64_t kMaxCompanyPrefixLength = 12;
inline constexpr std::int64_t kMaxBatchColumns = 50;
// The SGTIN-96 filter value is three bits.
inline constexpr std::int64_t kMaxEpcFilter = 7;
inline constexpr double kMinLogoEcBudget = 0.05;
inline constexpr double kMaxLogoEcBudget = 0.95;

std::int64_t companyPrefixLength(double entered);  // 6..12
std::int64_t epcFilter(double entered);            // 0..7
std::int64_t batchStart(double entered);           // no bounds
std::int64_t batchCount(double entered);           // 1..5000
std::int64_t batchPadding(double entered);         // 0..12
std::int64_t batchColumns(double entered);         // 0..50

// The logo's share of the recovery capacity from a percentage: p / 100 within 0.05..0.95.
double logoEcBudget(double enteredPercent);
// The percentage the share field shows: the budget times 100, rounded to a whole number.
double logoEcSharePercent(double budget);

}  // namespace kelm::entry
