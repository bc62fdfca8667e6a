/*
 * Reads one row of Code 128 modules back into symbol character values and turns those values into
 * ^BC mode N field data. code128Values turns the row into a string of run widths, matches it six
 * widths at a time against the pattern table (seven for the stop), and checks the framing and the
 * modulo-103 check character. modeNText expects that validated list, start first and check and
 * stop last. It walks only the data characters, tracking the current subset and a one-character
 * shift, and emits digit pairs, invocation codes or plain characters.
 */
#include "formats/zpl/code128_values.h"

#include <array>
#include <string_view>

#include "formats/zpl/zpl_error.h"

namespace kelm::zpl {
namespace {

// Bar and space widths of the symbol characters 0–105 (the stop, 106, has a seventh element).
constexpr std::array<std::string_view, 106> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr std::string_view kStop = "2331112";
constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStopValue = 106;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;  // FNC4 in subset B
constexpr int kCodeA = 101;  // FNC4 in subset A
constexpr int kShift = 98;

enum class Subset { a, b, c };

}  // namespace

std::vector<int> code128Values(const ModuleMatrix& modules) {
  // Only row 0 is read, so at least one row must exist.
  if (modules.rows < 1) throw ZplError("a Code 128 symbol without modules");
  // Run widths of the row, bars and spaces alternating from the first bar.
  std::string widths;
  // run counts modules of one colour. A run ends at the last column or where the next module
  // differs: the row 1101 gives "211".
  int run = 0;
  for (int column = 0; column < modules.columns; ++column) {
    ++run;
    const bool last = column + 1 == modules.columns;
    if (last || modules.at(0, column) != modules.at(0, column + 1)) {
      // Capping the run at 9 keeps each width a single digit. Widths 5 to 9 pass here but match no
      // pattern and fail below.
      if (run > 9) throw ZplError("a Code 128 element wider than 4 modules");
      widths += static_cast<char>('0' + run);
      run = 0;
    }
  }
  std::vector<int> values;
  std::size_t at = 0;
  // The stop is taken only when exactly seven widths remain and they equal kStop, so a stop is
  // always the last value.
  while (at + 6 <= widths.size()) {
    if (widths.size() - at == 7 && std::string_view(widths).substr(at) == kStop) {
      values.push_back(kStopValue);
      at += 7;
      break;
    }
    const std::string_view piece = std::string_view(widths).substr(at, 6);
    int value = -1;
    // This is a linear scan of the table, and value stays -1 when no pattern matches.
    for (std::size_t v = 0; v < kPatterns.size(); ++v) {
      if (kPatterns[v] == piece) value = static_cast<int>(v);
    }
    if (value < 0) throw ZplError("modules that are no Code 128 symbol character");
    values.push_back(value);
    at += 6;
  }
  // Leftover widths, fewer than start, check and stop, or a first value below 103 all reject the
  // row. Because the stop only ever comes last, a passing first value is a start, 103 to 105.
  if (at != widths.size() || values.size() < 3 || values.back() != kStopValue ||
      values.front() < kStartA) {
    throw ZplError("modules that are no Code 128 symbol");
  }
  // The start weighs 1 and data character i weighs i; the check and stop are left out. For start B
  // (104) and data 33, 34: 104 + 33 + 68 = 205, and 205 % 103 = 102 must be the check.
  long sum = values.front();
  for (std::size_t i = 1; i + 2 < values.size(); ++i) sum += static_cast<long>(i) * values[i];
  if (sum % 103 != values[values.size() - 2])
    throw ZplError("a Code 128 symbol whose check character does not match");
  return values;
}

std::string modeNText(const std::vector<int>& values) {
  if (values.size() < 3) throw ZplError("a Code 128 symbol without a start and a stop");
  std::string text;
  // Any first value other than start A or start C is written as start B.
  Subset subset = Subset::b;
  switch (values.front()) {
    case kStartA:
      text = ">9";
      subset = Subset::a;
      break;
    case kStartC:
      text = ">;";
      subset = Subset::c;
      break;
    default:
      text = ">:";
      break;
  }
  // A shift changes the subset of the next character only. In subset C the value 98 is a digit
  // pair, so a shift is only ever set in A or B.
  bool shifted = false;
  // The data characters: everything between the start and the check character.
  for (std::size_t i = 1; i + 2 < values.size(); ++i) {
    const int v = values[i];
    const Subset in = shifted ? (subset == Subset::a ? Subset::b : Subset::a) : subset;
    shifted = false;
    // ^BC takes subsets A and C as digit pairs, the symbol character's value.
    if ((in == Subset::c && v < 100) || (in == Subset::a && v < 95)) {
      text += static_cast<char>('0' + v / 10);
      text += static_cast<char>('0' + v % 10);
      continue;
    }
    // Values 100 to 102 in subset C reach this branch too. For example, 100 writes ">6" and
    // switches to subset B.
    if (v >= 95) {
      // ">1" … ">8" are the values 95 … 102 in every subset (FNC1 is ">8").
      text += '>';
      text += static_cast<char>('1' + (v - 95));
      if (v == kCodeC) subset = Subset::c;
      // 100 in subset B and 101 in subset A are FNC4, so they leave the subset unchanged.
      if (v == kCodeB && in != Subset::b) subset = Subset::b;
      if (v == kCodeA && in != Subset::a) subset = Subset::a;
      if (v == kShift) shifted = true;
      continue;
    }
    // Subset B: ">", "^" and "~" have invocation codes of their own; the rest is the character.
    if (v == 30) {
      text += ">0";
    } else if (v == 62) {
      text += "><";
    } else if (v == 94) {
      text += ">=";
    } else {
      text += static_cast<char>(v + 32);
    }
  }
  return text;
}

}  // namespace kelm::zpl
