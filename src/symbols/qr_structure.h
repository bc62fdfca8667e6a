// Which modules of a QR symbol belong to its fixed structure (finders with separators, timing,
// format and version information, alignment patterns): the modules a logo must leave alone, and
// the modules a data mask leaves alone.
#pragma once

#include <vector>

namespace kelm {

class QrStructure {
 public:
  // A rectangle of modules: `height` rows from `row`, `width` columns from `column`.
  struct Box {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;

    bool contains(int r, int c) const {
      return r >= row && r < row + height && c >= column && c < column + width;
    }
  };

  // `version` 1 to 40; std::out_of_range naming "version" otherwise.
  explicit QrStructure(int version);

  int version() const { return version_; }
  // Side in modules: 4 × version + 17.
  int size() const { return size_; }
  // Row/column coordinates of the alignment-pattern centres (ISO/IEC 18004 Annex E).
  const std::vector<int>& alignCenters() const { return alignCenters_; }
  // The rectangles the function modules make up; some overlap (timing crosses the format strips).
  const std::vector<Box>& functionBoxes() const { return boxes_; }

  // Whether the module at (row, column), counted from the top left without quiet zone, is a
  // function module.
  bool isFunction(int row, int column) const;
  // The module beside the lower format strip that is always dark. It is never masked, but a
  // logo may cover it: it is not one of the function modules.
  Box darkModule() const { return {size_ - 8, 8, 1, 1}; }

 private:
  int version_;
  int size_;
  std::vector<int> alignCenters_;
  std::vector<Box> boxes_;
};

}  // namespace kelm
