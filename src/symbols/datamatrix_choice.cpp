#include "symbols/datamatrix_choice.h"

#include <algorithm>

#include "models/gs1_text.h"
#include "symbols/encoder_error.h"

namespace kelm {

std::optional<DataMatrixSymbol> DataMatrixChoice::choose(std::string_view data, bool gs1) {
  const std::int64_t bytes =
      gs1 ? gs1EncodedLength(data) : static_cast<std::int64_t>(data.size());
  const auto first = DataMatrixCapacity::minSizeForBytes(bytes);
  if (!first) return std::nullopt;
  const auto& sizes = DataMatrixCapacity::sizes();
  for (auto size = std::find(sizes.begin(), sizes.end(), *first); size != sizes.end(); ++size) {
    try {
      return DataMatrixSymbol{*size, BarcodeFactory::dataMatrix(size->size, gs1).encode(data)};
    } catch (const DataTooLongError&) {
      // Past 249 bytes a byte-encoded run needs a third header codeword: the next size holds it.
    }
  }
  return std::nullopt;
}

}  // namespace kelm
