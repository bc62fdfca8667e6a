// A list run checks the design's GS1 data once and each row only for its own values: the payload,
// or the refusal, must be what a single code of the row's data gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/data_source.h"
#include "symbols/sgtin_run_encoders.h"

namespace kelm {
namespace {

struct RowCase {
  const char* name;
  std::string designLot;
  std::string designExpiry;
  std::string designExtras;
  std::vector<std::string> ais;
  std::vector<std::string> values;
  std::string serial;
};

// The row's data as one design: its lot and expiry in place of the design's (a blank keeps the
// design's), its further AIs after the design's.
DataSourceInput rowAsDesign(const RowCase& c) {
  DataSourceInput row;
  row.lot = c.designLot;
  row.expiry = c.designExpiry;
  row.extraAis = c.designExtras;
  for (std::size_t i = 0; i < c.ais.size(); ++i) {
    if (c.values[i].empty()) continue;
    if (c.ais[i] == "10") {
      row.lot = c.values[i];
    } else if (c.ais[i] == "17") {
      row.expiry = c.values[i];
    } else {
      row.extraAis += "[" + c.ais[i] + "]" + c.values[i];
    }
  }
  return row;
}

// The payload, or the message of the refusal.
template <typename Make>
std::string outcome(Make make) {
  try {
    return make();
  } catch (const std::exception& e) {
    return "refused: " + std::string(e.what());
  }
}

TEST(SgtinRunEncoders, RowsGiveWhatASingleCodeOfTheirDataGives) {
  const std::vector<RowCase> cases = {
      {"the row's lot", "DESIGN", "", "", {"10"}, {"ROW-1"}, "S1"},
      {"a blank cell keeps the design's lot", "DESIGN", "", "", {"10"}, {""}, "S1"},
      {"the row's expiry and a further AI", "", "271231", "[240]PART", {"17", "91"},
       {"280630", "X1"}, "S2"},
      {"a bad design lot the rows replace", "BAD LOT", "", "", {"10"}, {"GOOD"}, "S3"},
      {"a bad design lot a blank row keeps", "BAD LOT", "", "", {"10"}, {""}, "S3"},
      {"a bad row lot", "", "", "", {"10"}, {"NO SPACE"}, "S4"},
      {"a bad row expiry", "", "", "", {"17"}, {"271399"}, "S5"},
      {"a row AI the design's excludes", "", "", "[235]TPX", {"91"}, {"A"}, "S6"},
      {"a row AI given twice with the design's", "", "", "[240]A", {"240"}, {"B"}, "S7"},
      {"a row AI that needs another", "", "", "", {"7007"}, {"260101"}, "S8"},
      {"a bad serial", "", "", "", {"10"}, {"L"}, "S 9"},
      {"unreadable design extras", "", "", "[24", {"10"}, {"L"}, "S10"},
  };
  for (const SgtinFormat format : {SgtinFormat::elementString, SgtinFormat::digitalLink,
                                   SgtinFormat::epcTagUri}) {
    for (const RowCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", format " + std::to_string(static_cast<int>(format)));
      DataSourceInput design;
      design.lot = c.designLot;
      design.expiry = c.designExpiry;
      design.extraAis = c.designExtras;
      const std::string expected =
          outcome([&] { return rowAsDesign(c).encodeWith(c.serial, format); });
      const std::string actual = outcome([&] {
        const SgtinRunEncoders encoders(design);
        return encoders.encoder(encoders.rowHead(c.ais, c.values), format)(c.serial);
      });
      EXPECT_EQ(actual, expected);
    }
  }
}

}  // namespace
}  // namespace kelm
