// Which modules of a QR symbol belong to its fixed structure (finders with separators, timing,
// format and version information, alignment patterns): the modules a logo must leave alone.
#pragma once

#include <vector>

namespace kelm {

class QrStructure {
 public:
  // `version` 1 to 40; std::out_of_range naming "version" otherwise.
  explicit QrStructure(int version);

  int version() const { return version_; }
  // Side in modules: 4 × version + 17.
  int size() const { return size_; }
  // Row/column coordinates of the alignment-pattern centres (ISO/IEC 18004 Annex E).
  const std::vector<int>& alignCenters() const { return alignCenters_; }

  // Whether the module at (row, column), counted from the top left without quiet zone, is a
  // function module.
  bool isFunction(int row, int column) const;

 private:
  static bool inBox(int r, int c, int r0, int c0, int h, int w);

  int version_;
  int size_;
  std::vector<int> alignCenters_;
};

}  // namespace kelm
