#include "symbols/datamatrix_choice.h"

#include <algorithm>

#include "models/gs1_text.h"
#include "symbols/encoder_error.h"

namespace kelm {

std::optional<DataMatrixSymbol> DataMatrixChoice::choose(std::string_view data, bool gs1) {
  // GS1 data is mostly digits, two to a codeword: sized by bytes it would come out a size or two
  // too large.
  const auto first = gs1 ? DataMatrixCapacity::minSizeForCodewords(gs1Codewords(data))
                         : DataMatrixCapacity::minSizeForBytes(static_cast<std::int64_t>(data.size()));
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

std::int64_t DataMatrixChoice::gs1Codewords(std::string_view bracketed) {
  std::int64_t codewords = 1;  // FNC1 in first position
  bool separatorPending = false;
  std::size_t digits = 0;  // of the run being counted
  const auto endRun = [&] {
    codewords += static_cast<std::int64_t>((digits + 1) / 2);
    digits = 0;
  };
  std::size_t i = 0;
  while (i < bracketed.size()) {
    const char c = bracketed[i];
    if (c == '[') {
      const std::size_t close = bracketed.find(']', i);
      if (close == std::string_view::npos) break;
      const std::string_view ai = bracketed.substr(i + 1, close - i - 1);
      if (separatorPending) {
        endRun();
        ++codewords;
      }
      digits += ai.size();
      separatorPending = !isPredefinedLengthAi(ai);
      i = close + 1;
      continue;
    }
    if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      endRun();
      codewords += static_cast<unsigned char>(c) >= 0x80 ? 2 : 1;
    }
    ++i;
  }
  endRun();
  return codewords;
}

}  // namespace kelm
