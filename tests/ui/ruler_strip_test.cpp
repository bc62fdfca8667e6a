// The on-screen ruler strip's ticks and labels, and what it paints.
#include "ui/ruler_strip.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

namespace kelm {
namespace {

struct Scale {
  std::vector<RulerMark> ticks;
  QStringList labels;
};

Scale scaleOf(const std::vector<RulerMark>& marks, bool inch) {
  Scale scale;
  for (const RulerMark& m : marks) {
    if (m.inch != inch) continue;
    scale.ticks.push_back(m);
    if (!m.label.isEmpty()) scale.labels << m.label;
  }
  return scale;
}

TEST(RulerStrip, TicksAndLabelsAtTwoPixelsPerMillimetre) {
  const auto marks = RulerStrip::marks(2, 240);
  const Scale mm = scaleOf(marks, false);
  ASSERT_EQ(mm.ticks.size(), 121u);  // 0 to 120 mm
  EXPECT_EQ(mm.ticks.back().position, 240);
  EXPECT_EQ(mm.labels, QStringList({"10", "20", "30", "40", "50", "60", "70", "80", "90", "100",
                                    "110", "120"}));
  // 11 long and thick at tens, 7 at fives, 4 otherwise.
  EXPECT_EQ(mm.ticks[10].length, 11);
  EXPECT_TRUE(mm.ticks[10].thick);
  EXPECT_EQ(mm.ticks[5].length, 7);
  EXPECT_FALSE(mm.ticks[5].thick);
  EXPECT_EQ(mm.ticks[3].length, 4);

  const Scale inch = scaleOf(marks, true);
  ASSERT_EQ(inch.ticks.size(), 76u);  // sixteenths 0 to 75
  EXPECT_EQ(inch.labels, QStringList({"1\"", "2\"", "3\"", "4\""}));
  EXPECT_EQ(inch.ticks[16].length, 11);
  EXPECT_EQ(inch.ticks[8].length, 8);
  EXPECT_EQ(inch.ticks[4].length, 5);
  EXPECT_EQ(inch.ticks[1].length, 3);
  EXPECT_DOUBLE_EQ(inch.ticks[1].position, 2 * 25.4 / 16);
}

TEST(RulerStrip, TwentyMillimetresShownTwoHundredFortyWide) {
  const auto marks = RulerStrip::marks(12, 240);
  const Scale mm = scaleOf(marks, false);
  EXPECT_EQ(mm.ticks.size(), 21u);
  EXPECT_EQ(mm.labels, QStringList({"10", "20"}));
  const Scale inch = scaleOf(marks, true);
  EXPECT_EQ(inch.ticks.size(), 13u);  // sixteenths 0 to 12
  EXPECT_TRUE(inch.labels.isEmpty());
  // The tick at 0 is drawn on both scales, unlabelled.
  EXPECT_EQ(mm.ticks.front().position, 0);
  EXPECT_TRUE(mm.ticks.front().label.isEmpty());
  EXPECT_EQ(inch.ticks.front().position, 0);
}

TEST(RulerStrip, NoTicksForScalesThatCannotBeDrawn) {
  EXPECT_TRUE(RulerStrip::marks(0, 240).empty());
  EXPECT_TRUE(RulerStrip::marks(-3, 240).empty());
  EXPECT_TRUE(RulerStrip::marks(std::numeric_limits<double>::quiet_NaN(), 240).empty());
  EXPECT_TRUE(RulerStrip::marks(std::numeric_limits<double>::infinity(), 240).empty());
  // Millimetre ticks a tenth of a pixel apart are left out rather than drawn by the thousand.
  EXPECT_TRUE(RulerStrip::marks(0.001, 240).empty());
}

TEST(RulerStrip, PaintsMillimetresFromTheTopAndInchesFromTheBottom) {
  RulerStrip strip(12, 240, true);
  // One pixel longer than its scale, so the tick at 240 is drawn whole.
  EXPECT_EQ(strip.size(), QSize(241, 30));
  const QImage image = strip.grab().toImage();
  const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
  // The 10 mm tick at x = 120 hangs 11 from the top; no inch tick stands there.
  EXPECT_TRUE(dark(120, 2));
  EXPECT_TRUE(dark(120, 9));
  EXPECT_FALSE(dark(120, 28));
  // The half-inch tick (8 sixteenths, 8 long) at x = 152.4 rises from the bottom.
  EXPECT_TRUE(dark(152, 27));
  EXPECT_FALSE(dark(152, 2));
  RulerStrip vertical(12, 240, false);
  EXPECT_EQ(vertical.size(), QSize(30, 241));
}

}  // namespace
}  // namespace kelm

namespace kelm {
namespace {

// Labels stand inside the strip, never on each other: at the scales of a 2D and a 1D preview and
// of a sheet's scale strip, in both directions.
TEST(RulerStrip, LabelsStayInsideTheStripAndApart) {
  const QFontMetricsF metrics(RulerStrip::labelFont());
  const struct {
    double pxPerMm;
    double length;
  } scales[] = {{240 / 20.83, 240}, {320 / 95.0, 320}, {120 / 15.0, 120}, {2, 240},
                {12, 240},          {1.1, 360},        {3.37, 337}};
  for (const auto& s : scales) {
    for (const bool horizontal : {true, false}) {
      const auto marks = RulerStrip::marks(s.pxPerMm, s.length);
      const auto labels = RulerStrip::placeLabels(marks, s.length, horizontal, metrics);
      const QRectF strip = horizontal ? QRectF(0, 0, s.length + 1, RulerStrip::kThickness)
                                      : QRectF(0, 0, RulerStrip::kThickness, s.length + 1);
      for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(strip.contains(labels[i].rect))
            << labels[i].text.toStdString() << " at " << s.pxPerMm;
        EXPECT_GE(labels[i].rect.width(), metrics.horizontalAdvance(labels[i].text));
        for (std::size_t j = 0; j < i; ++j)
          EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
              << labels[i].text.toStdString() << " and " << labels[j].text.toStdString();
      }
      // Every millimetre label of a scale with room for them is shown, the last one too.
      if (s.pxPerMm >= 3) {
        int mm = 0;
        for (const RulerMark& m : marks) mm += !m.inch && !m.label.isEmpty();
        int placed = 0;
        for (const PlacedLabel& l : labels) placed += !l.inch;
        EXPECT_EQ(placed, mm) << s.pxPerMm;
      }
    }
  }
  // "20" at the end of a 20.83 mm symbol shown 240 wide stands before its tick, whole.
  const auto labels = RulerStrip::placeLabels(RulerStrip::marks(12, 240), 240, true, metrics);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[1].text, "20");
  EXPECT_LE(labels[1].rect.right(), 240);
}

}  // namespace
}  // namespace kelm
