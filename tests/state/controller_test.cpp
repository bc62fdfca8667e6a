/*
 * Exercises the settings store and what is derived from it. AppController keeps the current
 * AppSettings as a shared snapshot that update and replace swap whole, so handles already given
 * out keep their old values. AppState wires appControllerProvider into derived providers such as
 * singleSizeProvider. Those providers are computed only when read, cached until an input changes,
 * and notify observers after the new value is in place. The reactive Source and Derived templates
 * are the same mechanism on their own.
 */
#include <gtest/gtest.h>

#include "sizing/sizer.h"
#include "state/app_state.h"
#include "state/reactive.h"

namespace kelm {
namespace {

TEST(AppController, UpdatesCompose) {
  AppController controller;
  EXPECT_EQ(controller.state(), AppController::build());
  controller.update([](const AppSettings& s) { return s.copyWith({.dpi = 600.0}); });
  // update hands each lambda the settings left by the previous one, so the second edit sees dpi
  // 600 and sets the X dimension to 600 / 1000 = 0.6 mm; update also returns the new settings.
  const AppSettings& after = controller.update(
      [](const AppSettings& s) { return s.copyWith({.xDimensionMm = s.dpi / 1000.0}); });
  EXPECT_EQ(after.dpi, 600.0);
  EXPECT_EQ(after.xDimensionMm, 0.6);
}

TEST(AppController, ReplacedSnapshotsStayValidForTheirHolders) {
  AppController controller;
  // snapshot() returns a handle the caller keeps; replace swaps the controller's settings but not
  // what this handle points at.
  const auto before = controller.snapshot();
  controller.replace(AppSettings{}.copyWith({.mode = AppMode::combo}));
  EXPECT_EQ(before->mode, AppMode::twoD);
  EXPECT_EQ(controller.state().mode, AppMode::combo);
}

TEST(AppState, SingleSizeStartsWithTheDefaultsAndFollowsModeAndData) {
  AppState state;
  auto& controller = state.appControllerProvider;
  ASSERT_TRUE(state.singleSizeProvider.value());
  // In the default mode the readout equals Sizer::compute run directly on the built settings'
  // singleConfig(), so the provider adds nothing of its own to the sizing.
  EXPECT_EQ(*state.singleSizeProvider.value(),
            Sizer::compute(AppController::build().singleConfig()));

  for (AppMode hidden :
       {AppMode::combo, AppMode::oneDSerial, AppMode::twoDSerial, AppMode::comboSerial}) {
    controller.update([&](const AppSettings& s) { return s.copyWith({.mode = hidden}); });
    EXPECT_FALSE(state.singleSizeProvider.value()) << enumName(hidden);
  }
  controller.update([](const AppSettings& s) { return s.copyWith({.mode = AppMode::oneD}); });
  ASSERT_TRUE(state.singleSizeProvider.value());
  // GS1-128 refuses the default Digital Link: there is no size to state.
  EXPECT_TRUE(state.singleSizeProvider.value()->refusal);
  // A refusal still arrives as a value, with "—" as its version label, unlike the empty result of
  // the hidden modes.
  EXPECT_EQ(state.singleSizeProvider.value()->versionLabel, "—");

  auto setText = [&](const char* text) {
    controller.update([&](const AppSettings& s) {
      return s.copyWith(
          {.mode = AppMode::twoD,
           .data = s.data.copyWith({.kind = DataSourceKind::rawText, .rawText = text})});
    });
  };
  // setText also switches back to twoD, so an empty result here comes from the data: empty raw
  // text gives no readout, and one character gives one byte.
  setText("");
  EXPECT_FALSE(state.singleSizeProvider.value());
  setText("x");
  ASSERT_TRUE(state.singleSizeProvider.value());
  EXPECT_EQ(state.singleSizeProvider.value()->byteCount, 1);
}

TEST(AppState, DerivedValuesAreLazyCachedAndObserved) {
  AppState state;
  int notified = 0;
  bool sawFreshValue = false;
  // observe returns a subscription handle; notifications stop once it is reset.
  auto subscription = state.singleSizeProvider.observe([&] {
    ++notified;
    // Observers run after the change is in place, so what they read is current.
    sawFreshValue = state.singleSizeProvider.value()->physical.dpi == 600.0;
  });
  EXPECT_EQ(state.singleSizeProvider.generation(), 0u);  // nothing computed before a read
  const auto first = state.singleSizeProvider.get();
  // get() hands out the cached snapshot, so equal handles mean nothing was recomputed; the
  // generation stays at one.
  EXPECT_EQ(state.singleSizeProvider.get(), first);  // kept until an input changes
  EXPECT_EQ(state.singleSizeProvider.generation(), 1u);

  state.appControllerProvider.update(
      [](const AppSettings& s) { return s.copyWith({.dpi = 600.0}); });
  // One edit gives exactly one notification, and the observer's own read already sees dpi 600.
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(sawFreshValue);
  EXPECT_NE(state.singleSizeProvider.get(), first);
  EXPECT_EQ((*first)->physical.dpi, 300.0);  // the old snapshot is untouched

  // Every edit notifies, even one that changes nothing.
  state.appControllerProvider.update([](const AppSettings& s) { return s; });
  EXPECT_EQ(notified, 2);
  // Resetting the subscription detaches the observer, so the next identical edit leaves the count
  // at two.
  subscription.reset();
  state.appControllerProvider.update([](const AppSettings& s) { return s; });
  EXPECT_EQ(notified, 2);
}

TEST(Reactive, ChainsRecomputeOnlyWhatIsRead) {
  reactive::Source<int> source(1);
  int doubledRuns = 0, summedRuns = 0;
  reactive::Derived<int> doubled(
      [&] {
        ++doubledRuns;
        return source.value() * 2;
      },
      source);
  // summed depends on source both directly and through doubled. The first read computes 1 + 1 * 2
  // = 3 with each lambda run once, and the second read is served from cache.
  reactive::Derived<int> summed(
      [&] {
        ++summedRuns;
        return source.value() + doubled.value();
      },
      source, doubled);
  EXPECT_EQ(summed.value(), 3);
  EXPECT_EQ(summed.value(), 3);
  EXPECT_EQ(doubledRuns, 1);
  EXPECT_EQ(summedRuns, 1);
  int observed = 0;
  auto sub = summed.observe([&] { observed = summed.value(); });
  // After set(5) the observer reads 5 + 10 = 15, and each lambda has run just once more, so
  // doubled is not recomputed twice although two paths reach it.
  source.set(5);
  EXPECT_EQ(observed, 15);
  EXPECT_EQ(doubledRuns, 2);
  EXPECT_EQ(summedRuns, 2);
}

}  // namespace
}  // namespace kelm
