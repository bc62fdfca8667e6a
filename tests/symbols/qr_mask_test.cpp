// The mask scores and re-masking, held against zint: its own scores as its debug output prints
// them, and the symbols it draws when told which mask to use.
#include "symbols/qr_mask.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/random_text.h"
#include "support/zint_qr.h"

namespace kelm {
namespace {

using testing::zintQr;
using testing::ZintQrRequest;

struct Scores {
  int chosen = -1;
  std::array<int, QrMask::kCount> penalties{};
};

// zint's choice and its score of each mask, read from the line its debug output ends with:
// "Mask: 4 (automatic) 0:1258 1:1263 … 7:1308".
Scores zintScores(const std::string& data, ZintQrRequest request) {
  request.option3 = 0;
  request.debugPrint = true;
  ::testing::internal::CaptureStdout();
  zintQr(data, request);
  std::fflush(stdout);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::size_t at = printed.rfind("Mask: ");
  if (at == std::string::npos) throw std::runtime_error("zint printed no mask scores");
  std::istringstream line(printed.substr(at + 6));
  Scores scores;
  std::string automatic;
  line >> scores.chosen >> automatic;
  for (int mask = 0; mask < QrMask::kCount; ++mask) {
    int index = -1;
    char colon = 0;
    line >> index >> colon >> scores.penalties[static_cast<std::size_t>(mask)];
    if (index != mask || colon != ':') throw std::runtime_error("unexpected mask scores");
  }
  return scores;
}

struct Symbol {
  std::string data;
  ZintQrRequest request;
};

// Versions 1 to 40 at every level, across the sides where a row needs one, two or three words
// of bits (up to 64, 128 and 177 modules).
std::vector<Symbol> symbols() {
  const std::string bytes = "abcdefghijklmnopqrstuvwxyz.,;-_/ ";
  std::vector<Symbol> out = {
      {"HELLO WORLD", {.level = 2}},
      {"1", {.level = 1}},
      {"https://id.gs1.org/01/09506000134352/10/LOT42", {.level = 3}},
      {"[01]09506000134352[17]261231[10]LOT42[21]ABC123", {.gs1 = true, .level = 4}},
      {"Kelm", {.level = 1, .version = 40}},
  };
  int level = 1;
  for (int version : {2, 6, 7, 11, 12, 20, 27, 28, 33, 40}) {
    out.push_back(
        {testing::randomText(version * 4 + 3, bytes), {.level = level, .version = version}});
    level = level % 4 + 1;
  }
  for (int length : {60, 300, 900, 1800, 2900}) {
    out.push_back({testing::randomText(length, bytes), {.level = 1}});
  }
  return out;
}

TEST(QrMask, ScoresEveryMaskAsZintDoes) {
  for (const Symbol& symbol : symbols()) {
    const Scores zint = zintScores(symbol.data, symbol.request);
    // Drawn with a mask other than 0, so the scores start from a symbol of any mask.
    ZintQrRequest forced = symbol.request;
    forced.option3 = QrMask::zintOption(5);
    const std::array<int, QrMask::kCount> penalties =
        QrMask::penalties(zintQr(symbol.data, forced), 5);
    EXPECT_EQ(penalties, zint.penalties) << symbol.data.substr(0, 40);
    EXPECT_EQ(QrMask::choose(penalties), zint.chosen) << symbol.data.substr(0, 40);
  }
}

// Every version, so that every layout of alignment patterns and version information is met: a
// module taken for data that zint leaves alone, or the reverse, changes under some mask.
TEST(QrMask, RemaskingDrawsWhatZintDrawsWithThatMask) {
  for (int version = 1; version <= 40; ++version) {
    const std::string data = testing::randomText(version * 4 + 3, "abcdefghijklmnopqrstuvwxyz.,;");
    std::array<ModuleMatrix, QrMask::kCount> drawn;
    for (int mask = 0; mask < QrMask::kCount; ++mask) {
      const ZintQrRequest forced{
          .level = version % 4 + 1, .version = version, .option3 = QrMask::zintOption(mask)};
      drawn[static_cast<std::size_t>(mask)] = zintQr(data, forced);
    }
    ASSERT_EQ(drawn[0].rows, 4 * version + 17);
    for (int from = 0; from < QrMask::kCount; ++from) {
      for (int to = 0; to < QrMask::kCount; ++to) {
        ASSERT_EQ(QrMask::remask(drawn[static_cast<std::size_t>(from)], from, to),
                  drawn[static_cast<std::size_t>(to)])
            << "mask " << from << " to " << to << ", " << drawn[0].rows << " modules";
      }
    }
  }
}

TEST(QrMask, ChoosesTheLowestScoreAndTheLowestMaskOnATie) {
  EXPECT_EQ(QrMask::choose({900, 880, 870, 870, 905, 870, 990, 871}), 2);
  EXPECT_EQ(QrMask::choose({700, 700, 700, 700, 700, 700, 700, 700}), 0);
  EXPECT_EQ(QrMask::choose({700, 700, 700, 700, 700, 700, 700, 699}), 7);
}

TEST(QrMask, RefusesWhatIsNotAQrSymbolOrAMask) {
  const ModuleMatrix symbol = zintQr("HELLO", {});
  EXPECT_THROW(QrMask::penalties(symbol, 8), std::out_of_range);
  EXPECT_THROW(QrMask::remask(symbol, 0, -1), std::out_of_range);

  ModuleMatrix wide = symbol;
  wide.columns = 25;
  wide.dark.resize(21u * 25u);
  EXPECT_THROW(QrMask::penalties(wide, 0), std::invalid_argument);
  const ModuleMatrix between{23, 23, std::vector<std::uint8_t>(23u * 23u)};
  EXPECT_THROW(QrMask::withChosenMask(between, 0), std::invalid_argument);
  const ModuleMatrix beyond{181, 181, std::vector<std::uint8_t>(181u * 181u)};
  EXPECT_THROW(QrMask::penalties(beyond, 0), std::invalid_argument);
}

}  // namespace
}  // namespace kelm
