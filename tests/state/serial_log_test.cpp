/*
 * Checks the serial log, the list of payloads a workspace would put into its codes, across the app
 * modes. A single code logs its one payload, and a combined label logs the 1D element string and
 * the Digital Link joined by a space. Serialized modes log one entry per batch item, and settings
 * that build nothing log nothing. `serialLogText` turns the list into numbered, tab-separated
 * lines. The last test drives `AppState` through its controller and checks that the label, batch
 * and log providers recompute and notify on each change.
 */
#include <gtest/gtest.h>

#include "state/app_state.h"
#include "state/derived_values.h"

namespace kelm {
namespace {

// Derives the batch and the combined label from the same settings the log is given, so all three
// inputs agree as they would in `AppState`.
std::vector<std::string> logOf(const AppSettings& s) {
  return serialLogFor(s, buildBatchFor(s), combinedLabelFor(s));
}

TEST(SerialLog, ByWorkspace) {
  const AppSettings defaults;
  EXPECT_EQ(logOf(defaults),
            std::vector<std::string>{"https://id.gs1.org/01/80614141123458/21/6789"});

  // A default `comboSerial` sheet has 24 items, numbered from 00001, so the first and last entries
  // bound the run.
  const auto combo = logOf(defaults.copyWith({.mode = AppMode::comboSerial}));
  ASSERT_EQ(combo.size(), 24u);
  // Each item of a combined sheet lists both codes: the 1D element string, then the Digital Link.
  EXPECT_EQ(combo.front(),
            "(01)80614141123458(21)00001 https://id.gs1.org/01/80614141123458/21/00001");
  EXPECT_EQ(combo.back(),
            "(01)80614141123458(21)00024 https://id.gs1.org/01/80614141123458/21/00024");
  // Plain `combo` is one label, which carries the data source's own serial 6789 rather than a run
  // number.
  EXPECT_EQ(logOf(defaults.copyWith({.mode = AppMode::combo})),
            std::vector<std::string>{
                "(01)80614141123458(21)6789 https://id.gs1.org/01/80614141123458/21/6789"});

  const auto nsn =
      logOf(defaults.copyWith({.mode = AppMode::oneDSerial,
                               .data = defaults.data.copyWith({.kind = DataSourceKind::nsn}),
                               .batchPrefix = "X",
                               .batchCount = 2}));
  // NSN items are the prefix and a five-digit counter, with no GS1 form around them.
  EXPECT_EQ(nsn, (std::vector<std::string>{"X00001", "X00002"}));

  // GS1 element strings are logged as people read them, whatever form the symbol takes them in.
  const auto gs1 = logOf(defaults.copyWith(
      {.mode = AppMode::twoDSerial,
       .twoDSymbology = Symbology::dataMatrix,
       .data = defaults.data.copyWith({.lot = "L(1)", .sgtinFormat = SgtinFormat::elementString}),
       .batchCount = 2}));
  // The lot "L(1)" keeps its own parentheses beside the AI brackets.
  EXPECT_EQ(gs1, (std::vector<std::string>{"(01)80614141123458(10)L(1)(21)00001",
                                           "(01)80614141123458(10)L(1)(21)00002"}));

  const AppSettings comboNoSerial =
      defaults.copyWith({.mode = AppMode::combo, .data = defaults.data.copyWith({.serial = ""})});
  // With an empty serial there is no combined label, and the default data source yields nothing
  // either.
  EXPECT_TRUE(logOf(comboNoSerial).empty());
  // Without a label, combo falls back to the data source's own payload.
  const auto comboText = logOf(comboNoSerial.copyWith(
      {.data = comboNoSerial.data.copyWith({.kind = DataSourceKind::rawText, .rawText = "t"})}));
  EXPECT_EQ(comboText, std::vector<std::string>{"t"});

  // A one-digit GTIN builds no batch, so a serialized mode logs nothing.
  EXPECT_TRUE(logOf(defaults.copyWith({.mode = AppMode::twoDSerial,
                                       .data = defaults.data.copyWith({.gtin = "1"})}))
                  .empty());
}

TEST(SerialLog, Text) {
  // Numbering starts at 1, and there is no trailing newline.
  EXPECT_EQ(serialLogText({"a", "b"}), "1\ta\n2\tb");
  EXPECT_EQ(serialLogText({}), "");
}

TEST(AppState, ProvidersFollowTheirInputs) {
  AppState state;
  auto& controller = state.appControllerProvider;
  // Default mode is a single code, so there is no label and no batch, yet the log still holds that
  // code's payload.
  EXPECT_FALSE(state.combinedLabelProvider.value());
  EXPECT_FALSE(state.batchProvider.value());
  EXPECT_EQ(state.serialLogProvider.value().size(), 1u);

  int logChanges = 0;
  auto sub = state.serialLogProvider.observe([&] { ++logChanges; });
  controller.update([](const AppSettings& s) { return s.copyWith({.mode = AppMode::combo}); });
  EXPECT_TRUE(state.combinedLabelProvider.value());
  EXPECT_EQ(state.serialLogProvider.value(),
            std::vector<std::string>{
                "(01)80614141123458(21)6789 https://id.gs1.org/01/80614141123458/21/6789"});
  controller.update(
      [](const AppSettings& s) { return s.copyWith({.mode = AppMode::comboSerial}); });
  EXPECT_FALSE(state.combinedLabelProvider.value());
  EXPECT_EQ(state.batchProvider.value()->items.size(), 24u);
  EXPECT_EQ(state.serialLogProvider.value().size(), 24u);
  // One notification for each of the two updates, since each one changed the log.
  EXPECT_EQ(logChanges, 2);
}

}  // namespace
}  // namespace kelm
