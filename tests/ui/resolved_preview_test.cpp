// The payload box under the data fields: a payload is shown whole, or, past a few lines, cut
// with an ellipsis and whole in the tooltip; never cut unmarked.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "ui/resolved_preview.h"

namespace kelm {
namespace {

// The height the box's text needs at `inner` pixels wide, as the font measures it.
int neededHeight(const ResolvedPreview& box, const QString& text, int inner) {
  return QFontMetrics(box.font())
      .boundingRect(QRect(0, 0, inner, 1 << 20), Qt::TextWrapAnywhere, text)
      .height();
}

TEST(ResolvedPreview, ACombinedSheetsTwoPayloadsStandWhole) {
  ResolvedPreview box;
  const QString text =
      "(01)09506000134352(10)LOT-0042(21)00001\n"
      "https://id.gs1.org/01/09506000134352/10/LOT-0042/21/00001";
  box.setResolution(Resolution::ok(text.toStdString()));
  for (const int width : {200, 280, 360}) {
    box.resize(width, box.heightForWidth(width));
    EXPECT_FALSE(box.isCut()) << width;
    EXPECT_TRUE(box.toolTip().isEmpty()) << width;
    // Room for every line the font needs, the last included (8 px padding a side, 6 above and
    // below).
    EXPECT_GE(box.heightForWidth(width) - 12, neededHeight(box, text, width - 16)) << width;
  }
}

TEST(ResolvedPreview, APasteTooLongToShowIsCutWithItsWholeTextInTheTooltip) {
  ResolvedPreview box;
  const std::string paste(5000, 'x');
  box.setResolution(Resolution::ok(paste));
  box.resize(280, box.heightForWidth(280));
  EXPECT_TRUE(box.isCut());
  EXPECT_EQ(box.toolTip().size(), 5000);
  EXPECT_LE(box.heightForWidth(280),
            ResolvedPreview::kMaxLines * (QFontMetrics(box.font()).lineSpacing() + 1) + 12);
}

}  // namespace
}  // namespace kelm
