// The size readout in the window at a laptop's 1280 × 800 and a desktop's 1920 × 1080, with the
// sidebars at their first widths and widened to their widest: for every state in the table each
// label's text, as the font measures it, fits the label's rectangle, and the facts stand whole in
// the visible strip (the warnings there too, or in reach of its scroll bar).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>

#include "support/temp_dir.h"
#include "ui/home_page.h"
#include "ui/readout_text.h"
#include "ui/serialization_log.h"
#include "ui/size_readout.h"
#include "window_support.h"

namespace kelm {
namespace {

using testing::FakeDialogs;

struct ReadoutState {
  const char* name;
  AppSettings::Changes changes;
  DataSourceInput::Changes data;
  // What the state must show, so each row tests what it names.
  bool refusal = false;
  bool logoLine = false;
  int warningsAtLeast = 0;
};

const DataSourceInput kData;

std::vector<ReadoutState> states() {
  return {
      {"oneD", {.mode = AppMode::oneD}, {.sgtinFormat = SgtinFormat::elementString}},
      {"oneDSerial", {.mode = AppMode::oneDSerial}, {.sgtinFormat = SgtinFormat::elementString}},
      {"twoD", {.mode = AppMode::twoD}, {}},
      {"twoDSerial", {.mode = AppMode::twoDSerial, .batchCount = 5000}, {}},
      {"combo", {.mode = AppMode::combo, .arrangement = LabelArrangement::sideBySide}, {}},
      {"comboSerial", {.mode = AppMode::comboSerial, .batchCount = 500}, {.lot = "LOT-0042"}},
      // GS1-128 refuses a Digital Link: "—" and the whole reason among the warnings.
      {"refusal", {.mode = AppMode::oneD}, {.lot = "BATCH-2026-ALPHA-7"}, true, false, 1},
      {"logo over budget", {.mode = AppMode::twoD, .logoSideMm = 8.0}, {}, false, true, 1},
      {"logo in combo", {.mode = AppMode::combo, .logoSideMm = 12.0}, {}, false, true, 1},
      {"long warnings",
       {.mode = AppMode::twoDSerial,
        .xDimensionMm = 2000.0,
        .logoSideMm = -3.0,
        .batchColumns = 80},
       {.expiry = "271231", .extraAis = "(11)250101", .sgtinFormat = SgtinFormat::epcTagUri},
       false,
       false,
       3},
      {"unreadable list",
       {.mode = AppMode::comboSerial,
        .serialSource = SerialSource::list,
        .serialListPath = "/srv/serialization/exports/2026/line-07/allocated-serials-batch.csv"},
       {},
       false,
       false,
       1},
  };
}

struct Layout {
  QSize window;
  bool widestSidebars;
};

void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layout.window.width() << "x" << layout.window.height()
       << (layout.widestSidebars ? " widest sidebars" : "");
}

class ReadoutFit : public ::testing::TestWithParam<Layout> {};

TEST_P(ReadoutFit, EveryLabelHoldsItsTextWhole) {
  const Layout layout = GetParam();
  for (const ReadoutState& state : states()) {
    SCOPED_TRACE(state.name);
    AppState app;
    app.appControllerProvider.update([&](const AppSettings& s) {
      return s.copyWith(state.changes).copyWith({.data = kData.copyWith(state.data)});
    });
    FakeDialogs dialogs;
    HomePage page(app, dialogs);
    page.resize(layout.window);
    page.show();
    if (layout.widestSidebars) {
      const int centre = layout.window.width() - HomePage::kInputsMaxWidth -
                         SerializationLog::kMaxWidth;
      page.splitter()->setSizes({HomePage::kInputsMaxWidth, centre, SerializationLog::kMaxWidth});
    }
    const SizeReadout* readout = page.readout();
    // The scan line arrives from the preview's thread a moment later and the strip is laid out
    // again after it: judge the strip once both have settled.
    QElapsedTimer waited;
    waited.start();
    QApplication::processEvents();
    while (readout->scanLineText().isEmpty() && waited.elapsed() < 3000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    for (int pass = 0; pass < 3; ++pass) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
    if (state.refusal) {
      EXPECT_EQ(readout->sizeText(), "—");
      ASSERT_FALSE(readout->warnings().isEmpty());
      EXPECT_TRUE(readout->warnings().front().contains("GS1-128")) << readout->warnings().front().toStdString();
    }
    EXPECT_EQ(!readout->logoText().isEmpty(), state.logoLine);
    EXPECT_GE(readout->warnings().size(), state.warningsAtLeast);

    const QRect visible = readout->visibleContent();
    for (const QLabel* label : readout->textLabels()) {
      const QString shown = plainReadoutText(label->text());
      const QRect box = label->contentsRect();
      const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | label->alignment();
      const QRect needed = QFontMetrics(label->font()).boundingRect(box, flags, label->text());
      EXPECT_LE(needed.width(), box.width()) << shown.toStdString();
      EXPECT_LE(needed.height(), box.height()) << shown.toStdString();
      // Every fact stands in the visible strip; a warning may be below it, within scroll reach.
      const QRect inReadout(label->mapTo(readout, QPoint(0, 0)), label->size());
      const bool warning = readout->warnings().contains(QString("⚠  ") + shown.mid(3));
      if (!warning) {
        EXPECT_TRUE(visible.contains(inReadout)) << shown.toStdString();
      } else {
        const QWidget* content = label->parentWidget()->parentWidget();
        EXPECT_TRUE(content->rect().contains(QRect(label->mapTo(content, QPoint(0, 0)), label->size())))
            << shown.toStdString();
        EXPECT_LE(inReadout.right(), visible.right()) << shown.toStdString();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ReadoutFit,
                         ::testing::Values(Layout{{1280, 800}, false}, Layout{{1280, 800}, true},
                                           Layout{{1920, 1080}, false},
                                           Layout{{1920, 1080}, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.window.width()) +
                                  (info.param.widestSidebars ? "WidestSidebars" : "");
                         });

// Where there is room the warnings stand beside the facts; where there is not, below them.
TEST(ReadoutFit, WarningsGoBelowTheFactsOnlyWithoutRoomBeside) {
  AppState app;
  app.appControllerProvider.update(
      [](const AppSettings& s) { return s.copyWith({.logoSideMm = 8.0}); });
  FakeDialogs dialogs;
  HomePage page(app, dialogs);
  for (const auto& [width, beside] : {std::pair{1280, false}, std::pair{1920, true}}) {
    page.resize(width, 900);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.readout()->notesBesideFacts(), beside) << width;
  }
}

}  // namespace
}  // namespace kelm
