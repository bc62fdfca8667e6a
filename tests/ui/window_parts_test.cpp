// The window's small rules on their own: true-size arithmetic and its calibration, zoom steps,
// the recent-projects list, what a dropped file is, and where the readout's lines may wrap.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <cmath>

#include "ui/dropped_file.h"
#include "ui/preview_zoom.h"
#include "ui/readout_text.h"
#include "ui/recent_projects.h"
#include "ui/screen_scale.h"
#include "window_support.h"

namespace kelm {
namespace {

// The readout is the physical scale dpi / 25.4 times the calibration. For example, 110 DPI at a
// calibration of 0.98 gives 110 / 25.4 × 0.98 ≈ 4.24 px per mm. 25.4 DPI at calibration 1 gives
// exactly one pixel per millimetre.
TEST(ScreenScale, PixelsAPrintedMillimetreFromThePhysicalResolutionAndTheCalibration) {
  const struct {
    double dpi;
    double calibration;
    double pxPerMm;
  } cases[] = {
      {25.4, 1.0, 1.0},
      {96.0, 1.0, 96.0 / 25.4},
      {110.0, 0.98, 110.0 / 25.4 * 0.98},
      // A 4K laptop panel at 2× device pixel ratio: Qt reports device-independent pixels.
      {141.0, 1.0, 141.0 / 25.4},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ((ScreenScale{c.dpi, c.calibration}.pxPerMm()), c.pxPerMm) << c.dpi;
}

TEST(ScreenScale, CalibrationMakesTheMeasuredBarTrue) {
  const ScreenScale screen{96.0, 1.0};
  // A 100 mm bar drawn at the claimed scale measures 104 mm: the true scale is 100/104 of it.
  const std::optional<double> calibration = screen.recalibrated(100, 104);
  ASSERT_TRUE(calibration);
  const ScreenScale corrected{96.0, *calibration};
  // The same pixel count drawn at the corrected scale counts as 104 mm. So the corrected pxPerMm
  // is 100/104 of the claimed one, and the calibration found here is shown / measured ≈ 0.9615.
  EXPECT_NEAR(100 * screen.pxPerMm() / corrected.pxPerMm(), 104, 1e-9);
  // Calibrating again against the corrected bar starts from the correction.
  EXPECT_NEAR(*corrected.recalibrated(100, 100), *calibration, 1e-12);
  EXPECT_NEAR(*corrected.recalibrated(50, 49), *calibration * 50 / 49, 1e-12);
  // Not a length, or off by more than any screen is: refused.
  for (const auto& [shown, measured] :
       {std::pair{100.0, 0.0}, std::pair{100.0, -5.0}, std::pair{0.0, 100.0},
        std::pair{100.0, std::nan("")}, std::pair{100.0, 1000.0}, std::pair{100.0, 10.0}}) {
    // Each refused pair gives no value rather than a calibration. The pairs are a zero, negative
    // or NaN measurement, a zero shown length, and an error of ten times in either direction.
    EXPECT_FALSE(screen.recalibrated(shown, measured)) << shown << " " << measured;
  }
}

TEST(PreviewZoom, StepsInAndOutFromFitAndFromAPercentage) {
  EXPECT_TRUE(PreviewZoom::fit().isFit());
  EXPECT_EQ(PreviewZoom::fit().label(), "Fit");
  EXPECT_EQ(PreviewZoom::percent(100).label(), "100 %");
  // From Fit the steps go from the percentage Fit shows at.
  EXPECT_EQ(PreviewZoom::fit().in(180), PreviewZoom::percent(200));
  EXPECT_EQ(PreviewZoom::fit().out(180), PreviewZoom::percent(150));
  EXPECT_EQ(PreviewZoom::percent(100).in(0), PreviewZoom::percent(150));
  EXPECT_EQ(PreviewZoom::percent(100).out(0), PreviewZoom::percent(75));
  // 800 % is the top stop and 10 % the bottom one; stepping past either stays where it is.
  EXPECT_EQ(PreviewZoom::percent(800).in(0), PreviewZoom::percent(800));
  EXPECT_EQ(PreviewZoom::percent(10).out(0), PreviewZoom::percent(10));
}

TEST(RecentProjects, NewestFirstOnceAndAtMostTen) {
  QStringList list;
  // Each add puts the path first. After twelve adds of 0 to 11 with a maximum of ten, 11 is first,
  // 2 is last, and 0 and 1 are dropped.
  for (int i = 0; i < 12; ++i) list = RecentProjects::withAdded(list, QString("/p/%1.kelm").arg(i));
  ASSERT_EQ(list.size(), RecentProjects::kMax);
  EXPECT_EQ(list.front(), "/p/11.kelm");
  EXPECT_EQ(list.back(), "/p/2.kelm");
  // Adding a path already listed moves it to the front instead of adding it twice, so the size
  // stays at the maximum.
  list = RecentProjects::withAdded(list, "/p/5.kelm");
  EXPECT_EQ(list.front(), "/p/5.kelm");
  EXPECT_EQ(list.count("/p/5.kelm"), 1);
  EXPECT_EQ(list.size(), RecentProjects::kMax);
  // Kept between runs.
  RecentProjects::clear();
  RecentProjects::add("/p/a.kelm");
  RecentProjects::add("/p/b.kelm");
  EXPECT_EQ(RecentProjects::load(), QStringList({"/p/b.kelm", "/p/a.kelm"}));
  RecentProjects::remove("/p/b.kelm");
  EXPECT_EQ(RecentProjects::load(), QStringList({"/p/a.kelm"}));
  RecentProjects::clear();
}

// Extensions match in any letter case (.JSON, .Jpeg). Only a single local file counts: a CSV, two
// files, a remote URL or an empty list gives no file, and so does a null mime pointer.
TEST(DroppedFile, ProjectsAndImagesByTheirExtension) {
  const struct {
    QList<QUrl> urls;
    std::optional<DroppedFile::Kind> kind;
  } cases[] = {
      {{QUrl::fromLocalFile("/d/label.kelm")}, DroppedFile::Kind::project},
      {{QUrl::fromLocalFile("/d/label.JSON")}, DroppedFile::Kind::project},
      {{QUrl::fromLocalFile("/d/mark.png")}, DroppedFile::Kind::image},
      {{QUrl::fromLocalFile("/d/photo.Jpeg")}, DroppedFile::Kind::image},
      {{QUrl::fromLocalFile("/d/serials.csv")}, std::nullopt},
      {{QUrl::fromLocalFile("/d/a.png"), QUrl::fromLocalFile("/d/b.png")}, std::nullopt},
      {{QUrl("https://example.com/mark.png")}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    QMimeData mime;
    mime.setUrls(c.urls);
    const std::optional<DroppedFile> file = droppedFile(&mime);
    // value(0) gives an empty URL for the empty case, so the failure message still prints.
    ASSERT_EQ(file.has_value(), c.kind.has_value()) << c.urls.value(0).toString().toStdString();
    if (file) {
      EXPECT_EQ(file->kind, *c.kind);
    }
  }
  EXPECT_FALSE(droppedFile(nullptr));
}

TEST(ReadoutText, FactsStayWholeAndLinesBreakAfterTheirSeparators) {
  const QString nb(kNoBreakSpace);
  // Spaces inside a fact, around "×" and "@", become no-break spaces. The spaces before a "·" or
  // "+" separator become no-break too, while those after it stay breakable. So a line can only
  // wrap just after a separator, and newlines are kept.
  EXPECT_EQ(wrapAtSeparators("0.820 × 0.820 in   ·   246 × 246 px @ 300 DPI"),
            "0.820" + nb + "×" + nb + "0.820" + nb + "in" + nb + nb + nb + "·   246" + nb + "×" +
                nb + "246" + nb + "px" + nb + "@" + nb + "300" + nb + "DPI");
  EXPECT_EQ(wrapAtSeparators("Per cell: 2D V4 + 1D GS1-128\nGrid 1 × 5"),
            "Per" + nb + "cell:" + nb + "2D" + nb + "V4" + nb + "+ 1D" + nb + "GS1-128\nGrid" +
                nb + "1" + nb + "×" + nb + "5");
  // A lone dash with no spaces comes back unchanged.
  EXPECT_EQ(wrapAtSeparators("—"), "—");
  // What the user reads and copies is the text as it was.
  for (const QString& text : {QStringLiteral("Logo 8.3% of 6.4% budget · max ≈ 2.6 mm"),
                             QStringLiteral("a · b + c\nd")})
    EXPECT_EQ(plainReadoutText(wrapAtSeparators(text)), text);
}

TEST(ReadoutText, LongWordsGetBreakOpportunities) {
  const QString zw(kZeroWidthSpace);
  EXPECT_EQ(breakLongWords("short words stay", 24), "short words stay");
  // Only the word longer than 24 characters gets zero-width spaces, one after each slash. The
  // trailing digits and quote stay whole, since at 15 characters they are under the limit.
  EXPECT_EQ(breakLongWords("Unable to encode \"https://id.gs1.org/01/80614141123458\"", 24),
            "Unable to encode \"https:/" + zw + "/" + zw + "id.gs1.org/" + zw + "01/" + zw +
                "80614141123458\"");
  // An unbroken run with no slash is cut every 12 characters, so 30 characters become 12, 12 and
  // 6.
  EXPECT_EQ(breakLongWords(QString(30, 'x'), 12),
            QString(12, 'x') + zw + QString(12, 'x') + zw + QString(6, 'x'));
  const QString link = "https://id.gs1.org/01/80614141123458/21/6789?17=271231&11=250101";
  // With the default limit, stripping the inserted breaks gives back the original link.
  EXPECT_EQ(plainReadoutText(breakLongWords(link)), link);
}

}  // namespace
}  // namespace kelm
