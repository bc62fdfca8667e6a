#include "symbols/qr_mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "symbols/qr_structure.h"

namespace kelm {

namespace {

constexpr int kMaxSize = 177;  // version 40
constexpr int kMaxWords = (kMaxSize + 63) / 64;
// Every mask repeats itself every 12 rows and every 12 columns (periods 1, 2, 3, 4 and 6).
constexpr int kPeriod = 12;

// Whether `mask` inverts the data module at (row, column), masks numbered as in ISO/IEC 18004
// and zint.
constexpr bool inverts(int mask, int row, int column) {
  const int i = row;
  const int j = column;
  switch (mask) {
    case 0:
      return (i + j) % 2 == 0;
    case 1:
      return i % 2 == 0;
    case 2:
      return j % 3 == 0;
    case 3:
      return (i + j) % 3 == 0;
    case 4:
      return (i / 2 + j / 3) % 2 == 0;
    case 5:
      return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
      return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
      return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

using Words = std::array<std::uint64_t, kMaxWords>;
// For each mask and each line index modulo kPeriod, the modules it inverts along that line.
using PatternTable = std::array<std::array<Words, kPeriod>, QrMask::kCount>;

constexpr PatternTable patternTable(bool alongRows) {
  PatternTable table{};
  for (int mask = 0; mask < QrMask::kCount; ++mask) {
    for (int line = 0; line < kPeriod; ++line) {
      for (int k = 0; k < 64 * kMaxWords; ++k) {
        if (alongRows ? inverts(mask, line, k) : inverts(mask, k, line)) {
          table[static_cast<std::size_t>(mask)][static_cast<std::size_t>(line)]
               [static_cast<std::size_t>(k / 64)] |= std::uint64_t{1} << (k % 64);
        }
      }
    }
  }
  return table;
}

constexpr PatternTable kRowPatterns = patternTable(true);
constexpr PatternTable kColumnPatterns = patternTable(false);

// The 15-bit BCH(15,5) code word of format data `data`. The format information of two masks at
// the same level differs by the code word of the masks' XOR: the code is linear, and the level
// and the fixed 0x5412 pattern cancel out.
constexpr int formatCode(int data) {
  int remainder = data << 10;
  for (int bit = 14; bit >= 10; --bit) {
    if ((remainder >> bit) & 1) remainder ^= 0x537 << (bit - 10);
  }
  return (data << 10) | remainder;
}

struct Module {
  int row;
  int column;
};

// Where the two copies of format bit `bit` (0 the least significant) stand in a symbol `n`
// modules a side, as zint places them.
std::array<Module, 2> formatModules(int bit, int n) {
  Module first{8, 14 - bit};  // bits 9–14 along row 8, leftwards from column 5
  if (bit < 6) {
    first = {bit, 8};
  } else if (bit == 6) {
    first = {7, 8};
  } else if (bit == 7) {
    first = {8, 8};
  } else if (bit == 8) {
    first = {8, 7};
  }
  const Module second = bit < 8 ? Module{8, n - 1 - bit} : Module{n - 15 + bit, 8};
  return {first, second};
}

// Set bits of `x`. std::popcount is a call into libgcc unless the build targets a CPU with
// POPCNT, several times slower than this arithmetic.
inline int countBits(std::uint64_t x) {
#if defined(__POPCNT__)
  return std::popcount(x);
#else
  x = x - ((x >> 1) & 0x5555555555555555);
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
#endif
}

// Up to eight modules, one a byte and dark when non-zero, as bits 0–7.
inline std::uint64_t packBits(const std::uint8_t* modules, int count) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, modules, static_cast<std::size_t>(count));
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  // Each byte to 0 or 1, then byte k to bit k: the product puts every byte's bit in its own
  // place of the top byte, without carries.
  bytes = (bytes | (bytes >> 4)) & 0x0F0F0F0F0F0F0F0F;
  bytes = (bytes | (bytes >> 2)) & 0x0303030303030303;
  bytes = (bytes | (bytes >> 1)) & 0x0101010101010101;
  return (bytes * 0x0102040810204080) >> 56;
}

// Bits 0–7 of `bits` as up to eight modules, one a byte.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
  std::array<std::uint64_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int k = 0; k < 8; ++k) {
      if ((byte >> k) & 1) table[static_cast<std::size_t>(byte)] |= std::uint64_t{1} << (8 * k);
    }
  }
  return table;
}();

inline void spreadBits(std::uint64_t bits, std::uint8_t* modules, int count) {
  std::uint64_t bytes = kSpread[static_cast<std::size_t>(bits)];
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  std::memcpy(modules, &bytes, static_cast<std::size_t>(count));
}

// One row or column of up to 64 × W modules, bit k for module k; bits past the end are clear.
template <int W>
struct Line {
  std::array<std::uint64_t, W> w{};

  Line operator^(const Line& o) const {
    Line r;
    for (int j = 0; j < W; ++j)
      r.w[j] = w[j] ^ o.w[j];
    return r;
  }
  Line operator&(const Line& o) const {
    Line r;
    for (int j = 0; j < W; ++j)
      r.w[j] = w[j] & o.w[j];
    return r;
  }
  Line operator|(const Line& o) const {
    Line r;
    for (int j = 0; j < W; ++j)
      r.w[j] = w[j] | o.w[j];
    return r;
  }
  Line operator~() const {
    Line r;
    for (int j = 0; j < W; ++j)
      r.w[j] = ~w[j];
    return r;
  }
  void flip(int k) { w[k / 64] ^= std::uint64_t{1} << (k % 64); }
  int count() const {
    int n = 0;
    for (int j = 0; j < W; ++j)
      n += countBits(w[j]);
    return n;
  }
  bool any() const {
    std::uint64_t a = 0;
    for (int j = 0; j < W; ++j)
      a |= w[j];
    return a != 0;
  }

  // Bit k becomes bit k + K (towards the line's end); modules before the start read as light.
  template <int K>
  Line towardsEnd() const {
    Line r;
    for (int j = 0; j < W; ++j) {
      r.w[j] = w[j] << K;
      if (j > 0) r.w[j] |= w[j - 1] >> (64 - K);
    }
    return r;
  }
  // Bit k becomes bit k − K (towards the line's start); modules past the end read as light.
  template <int K>
  Line towardsStart() const {
    Line r;
    for (int j = 0; j < W; ++j) {
      r.w[j] = w[j] >> K;
      if (j + 1 < W) r.w[j] |= w[j + 1] << (64 - K);
    }
    return r;
  }

  static Line first(int count) {
    Line r;
    for (int j = 0; j < W; ++j) {
      const int bits = count - 64 * j;
      r.w[j] = bits >= 64 ? ~std::uint64_t{0} : bits <= 0 ? 0 : (std::uint64_t{1} << bits) - 1;
    }
    return r;
  }
  static Line of(const Words& words) {
    Line r;
    for (int j = 0; j < W; ++j)
      r.w[j] = words[static_cast<std::size_t>(j)];
    return r;
  }
};

// Modules k where modules k to k + 1 of the line have the same colour, for k < n − 1.
template <int W>
Line<W> sameAsNext(const Line<W>& line, const Line<W>& belowLast) {
  return ~(line ^ line.template towardsStart<1>()) & belowLast;
}

// Runs of five or more modules of one colour: a run of length L scores L − 2, the number of
// three-module windows it holds. A window of three is in such a run when one of the three
// windows of five around it is all of one colour.
template <int W>
int runPenalty(const Line<W>& same) {
  const Line<W> pairs = same & same.template towardsStart<1>();   // modules k to k + 2 alike
  const Line<W> five = pairs & pairs.template towardsStart<2>();  // modules k to k + 4 alike
  return (five | five.template towardsEnd<1>() | five.template towardsEnd<2>()).count();
}

// Dark–light–dark–dark–dark–light–dark with four light modules before it or after it, the
// symbol's edge counting as light: 40 each.
template <int W>
int finderPenalty(const Line<W>& dark) {
  const Line<W> pattern = dark & ~dark.template towardsStart<1>() &
                          dark.template towardsStart<2>() & dark.template towardsStart<3>() &
                          dark.template towardsStart<4>() & ~dark.template towardsStart<5>() &
                          dark.template towardsStart<6>();
  if (!pattern.any()) return 0;
  // Dark anywhere among modules k − 4 to k − 1, and among k + 7 to k + 10. Each shift leaves
  // out only modules beyond the edge.
  const Line<W> backTwo = dark.template towardsEnd<1>() | dark.template towardsEnd<2>();
  const Line<W> lightBefore = ~(backTwo | backTwo.template towardsEnd<2>());
  const Line<W> aheadTwo = dark | dark.template towardsStart<1>();
  const Line<W> aheadFour = aheadTwo | aheadTwo.template towardsStart<2>();
  const Line<W> lightAfter = ~aheadFour.template towardsStart<7>();
  return 40 * (pattern & (lightBefore | lightAfter)).count();
}

// The columns of `n` rows: bit r of column c is bit c of row r. The rows are cut into 64 × 64
// blocks, each mirrored across its diagonal by swapping ever smaller off-diagonal quarters.
template <int W>
void transpose(const Line<W>* rows, Line<W>* columns, int n) {
  std::array<std::uint64_t, 64> block;
  for (int bandRow = 0; bandRow < W; ++bandRow) {
    for (int bandColumn = 0; bandColumn < W; ++bandColumn) {
      for (int k = 0; k < 64; ++k) {
        const int r = 64 * bandRow + k;
        block[static_cast<std::size_t>(k)] = r < n ? rows[r].w[bandColumn] : 0;
      }
      std::uint64_t keep = 0x00000000FFFFFFFF;
      for (int half = 32; half != 0; half >>= 1, keep ^= keep << half) {
        for (int k = 0; k < 64; k = ((k | half) + 1) & ~half) {
          auto& low = block[static_cast<std::size_t>(k)];
          auto& high = block[static_cast<std::size_t>(k | half)];
          const std::uint64_t swap = ((low >> half) ^ high) & keep;
          high ^= swap;
          low ^= swap << half;
        }
      }
      for (int k = 0; k < 64; ++k) {
        const int c = 64 * bandColumn + k;
        if (c < n) columns[c].w[bandRow] = block[static_cast<std::size_t>(k)];
      }
    }
  }
}

// A QR Code as rows and columns of bits, drawn with one mask, and the modules a mask changes.
template <int W>
class BitSymbol {
 public:
  BitSymbol(const ModuleMatrix& symbol, int drawnWith) : n_(symbol.columns), drawnWith_(drawnWith) {
    const QrStructure structure((n_ - 17) / 4);
    for (int r = 0; r < n_; ++r) {
      const std::uint8_t* row = symbol.dark.data() + static_cast<std::size_t>(r) * n_;
      for (int c = 0; c < n_; c += 8) {
        rows_[r].w[c / 64] |= packBits(row + c, std::min(8, n_ - c)) << (c % 64);
      }
    }
    transpose(rows_.data(), columns_.data(), n_);
    // Data modules: all but the function modules and the dark module.
    const Line<W> all = Line<W>::first(n_);
    for (int k = 0; k < n_; ++k) {
      dataRows_[k] = all;
      dataColumns_[k] = all;
    }
    auto clear = [&](const QrStructure::Box& box) {
      const Line<W> across = ~(Line<W>::first(box.column + box.width) ^ Line<W>::first(box.column));
      const Line<W> down = ~(Line<W>::first(box.row + box.height) ^ Line<W>::first(box.row));
      for (int r = box.row; r < box.row + box.height; ++r)
        dataRows_[r] = dataRows_[r] & across;
      for (int c = box.column; c < box.column + box.width; ++c) {
        dataColumns_[c] = dataColumns_[c] & down;
      }
    };
    for (const QrStructure::Box& box : structure.functionBoxes())
      clear(box);
    clear(structure.darkModule());
  }

  // The symbol with `mask` instead: rows into `rows`, and columns into `columns` unless null.
  void draw(int mask, Line<W>* rows, Line<W>* columns) const {
    const auto& fromRows = kRowPatterns[static_cast<std::size_t>(drawnWith_)];
    const auto& toRows = kRowPatterns[static_cast<std::size_t>(mask)];
    const auto& fromColumns = kColumnPatterns[static_cast<std::size_t>(drawnWith_)];
    const auto& toColumns = kColumnPatterns[static_cast<std::size_t>(mask)];
    for (int k = 0; k < n_; ++k) {
      const auto phase = static_cast<std::size_t>(k % kPeriod);
      const Line<W> acrossRow = Line<W>::of(fromRows[phase]) ^ Line<W>::of(toRows[phase]);
      const Line<W> downColumn = Line<W>::of(fromColumns[phase]) ^ Line<W>::of(toColumns[phase]);
      rows[k] = rows_[k] ^ (acrossRow & dataRows_[k]);
      if (columns != nullptr) columns[k] = columns_[k] ^ (downColumn & dataColumns_[k]);
    }
    const int format = formatCode(drawnWith_ ^ mask);
    for (int bit = 0; bit < 15; ++bit) {
      if (((format >> bit) & 1) == 0) continue;
      for (const Module& m : formatModules(bit, n_)) {
        rows[m.row].flip(m.column);
        if (columns != nullptr) columns[m.column].flip(m.row);
      }
    }
  }

  // zint's penalty for a symbol drawn as `rows` and `columns`.
  int penalty(const Line<W>* rows, const Line<W>* columns) const {
    const Line<W> belowLast = Line<W>::first(n_ - 1);
    int penalty = 0;
    int dark = 0;
    Line<W> previousSame;
    for (int r = 0; r < n_; ++r) {
      const Line<W> same = sameAsNext(rows[r], belowLast);
      penalty += runPenalty(same) + finderPenalty(rows[r]);
      dark += rows[r].count();
      if (r > 0) {
        // 2 × 2 blocks of one colour: 3 each.
        penalty += 3 * (previousSame & same & ~(rows[r] ^ rows[r - 1])).count();
      }
      previousSame = same;
    }
    for (int c = 0; c < n_; ++c) {
      penalty += runPenalty(sameAsNext(columns[c], belowLast)) + finderPenalty(columns[c]);
    }
    // 10 for each whole 5 % the dark share is off 50 %, worked out in double as zint does.
    const double percentage = (100.0 * dark) / (n_ * n_);
    penalty += 10 * static_cast<int>(std::fabs(percentage - 50.0) / 5.0);
    return penalty;
  }

  std::array<int, QrMask::kCount> penalties() const {
    std::array<Line<W>, kMaxSize> rows;
    std::array<Line<W>, kMaxSize> columns;
    std::array<int, QrMask::kCount> out{};
    for (int mask = 0; mask < QrMask::kCount; ++mask) {
      draw(mask, rows.data(), columns.data());
      out[static_cast<std::size_t>(mask)] = penalty(rows.data(), columns.data());
    }
    return out;
  }

  ModuleMatrix matrix(int mask) const {
    std::array<Line<W>, kMaxSize> rows;
    draw(mask, rows.data(), nullptr);
    ModuleMatrix out;
    out.rows = n_;
    out.columns = n_;
    out.dark.resize(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_));
    for (int r = 0; r < n_; ++r) {
      std::uint8_t* row = out.dark.data() + static_cast<std::size_t>(r) * n_;
      for (int c = 0; c < n_; c += 8) {
        spreadBits((rows[r].w[c / 64] >> (c % 64)) & 0xFF, row + c, std::min(8, n_ - c));
      }
    }
    return out;
  }

 private:
  int n_;
  int drawnWith_;
  std::array<Line<W>, kMaxSize> rows_{};
  std::array<Line<W>, kMaxSize> columns_{};
  std::array<Line<W>, kMaxSize> dataRows_{};
  std::array<Line<W>, kMaxSize> dataColumns_{};
};

void checkMask(int mask) {
  if (mask < 0 || mask >= QrMask::kCount) {
    throw std::out_of_range("QR mask must be 0 to 7, not " + std::to_string(mask));
  }
}

// Runs `work` on `symbol` as a BitSymbol of as few words a line as its side needs.
template <typename Work>
auto withBits(const ModuleMatrix& symbol, int drawnWith, Work&& work) {
  const int n = symbol.columns;
  if (symbol.rows != n || n < 21 || n > kMaxSize || (n - 17) % 4 != 0 ||
      symbol.dark.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) {
    throw std::invalid_argument("not a QR Code symbol: " + std::to_string(symbol.rows) + " × " +
                                std::to_string(n) + " modules");
  }
  checkMask(drawnWith);
  if (n <= 64) return work(BitSymbol<1>(symbol, drawnWith));
  if (n <= 128) return work(BitSymbol<2>(symbol, drawnWith));
  return work(BitSymbol<3>(symbol, drawnWith));
}

}  // namespace

std::array<int, QrMask::kCount> QrMask::penalties(const ModuleMatrix& symbol, int drawnWith) {
  return withBits(symbol, drawnWith, [](const auto& bits) { return bits.penalties(); });
}

int QrMask::choose(const std::array<int, kCount>& penalties) {
  int best = 0;
  for (int mask = 1; mask < kCount; ++mask) {
    if (penalties[static_cast<std::size_t>(mask)] < penalties[static_cast<std::size_t>(best)]) {
      best = mask;
    }
  }
  return best;
}

ModuleMatrix QrMask::remask(const ModuleMatrix& symbol, int from, int to) {
  checkMask(to);
  return withBits(symbol, from, [to](const auto& bits) { return bits.matrix(to); });
}

ModuleMatrix QrMask::withChosenMask(const ModuleMatrix& symbol, int drawnWith) {
  return withBits(symbol, drawnWith,
                  [](const auto& bits) { return bits.matrix(choose(bits.penalties())); });
}

}  // namespace kelm
