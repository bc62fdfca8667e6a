#include "symbols/qr_structure.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kelm {

namespace {

// ISO/IEC 18004 Annex E, Table E.1: alignment-pattern centre coordinates per version. Made on
// first use, not before main: a process started short of memory must reach the code that says so.
const std::vector<int>& alignCentersOf(int version) {
  static const std::array<std::vector<int>, 40> kAlignCenters{{
    {},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
    {6, 22, 38},
    {6, 24, 42},
    {6, 26, 46},
    {6, 28, 50},
    {6, 30, 54},
    {6, 32, 58},
    {6, 34, 62},
    {6, 26, 46, 66},
    {6, 26, 48, 70},
    {6, 26, 50, 74},
    {6, 30, 54, 78},
    {6, 30, 56, 82},
    {6, 30, 58, 86},
    {6, 34, 62, 90},
    {6, 28, 50, 72, 94},
    {6, 26, 50, 74, 98},
    {6, 30, 54, 78, 102},
    {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110},
    {6, 30, 58, 86, 114},
    {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122},
    {6, 30, 54, 78, 102, 126},
    {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134},
    {6, 34, 60, 86, 112, 138},
    {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150},
    {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162},
    {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170},
  }};
  return kAlignCenters[static_cast<std::size_t>(version - 1)];
}

}  // namespace

QrStructure::QrStructure(int version) : version_(version), size_(4 * version + 17) {
  if (version < 1 || version > 40) {
    throw std::out_of_range("version must be 1 to 40, not " + std::to_string(version));
  }
  alignCenters_ = alignCentersOf(version);

  const int s = size_;
  boxes_ = {
      // Finder patterns with their separators.
      {0, 0, 8, 8},
      {0, s - 8, 8, 8},
      {s - 8, 0, 8, 8},
      // Timing patterns.
      {6, 0, 1, s},
      {0, 6, s, 1},
      // Format information; the dark module at (s − 8, 8) is not part of it.
      {8, 0, 1, 9},
      {8, s - 8, 1, 8},
      {0, 8, 9, 1},
      {s - 7, 8, 7, 1},
  };
  // Version information.
  if (version >= 7) {
    boxes_.push_back({0, s - 11, 6, 3});
    boxes_.push_back({s - 11, 0, 3, 6});
  }
  // Alignment patterns, except the three places taken by finders.
  if (alignCenters_.empty()) return;
  const int last = alignCenters_.back();
  for (int rc : alignCenters_) {
    for (int cc : alignCenters_) {
      if ((rc == 6 && cc == 6) || (rc == 6 && cc == last) || (rc == last && cc == 6)) continue;
      boxes_.push_back({rc - 2, cc - 2, 5, 5});
    }
  }
}

bool QrStructure::isFunction(int r, int c) const {
  for (const Box& box : boxes_) {
    if (box.contains(r, c)) return true;
  }
  return false;
}

}  // namespace kelm
