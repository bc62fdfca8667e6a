// The entry fields and popups the inputs panel is built from: the number field's text rules, and
// the widgets typed into with real keystrokes under an owner that stores, rounds or clamps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ui/dropdown.h"
#include "ui/number_field.h"
#include "ui/number_field_text.h"
#include "ui/plain_text_field.h"
#include "widget_driver.h"

namespace kelm {
namespace {

using testing::paste;
using testing::retype;

// Integral values print with no point, so -0.0 prints as "0" and 1e15 prints in full. Other values
// print as the shortest text that reads back the same: 0.1 + 0.2 needs 17 significant digits.
TEST(NumberFieldText, FormatsWholeNumbersBareAndOthersAsShortestRoundTrip) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {300.0, "300"},
      {0.5, "0.5"},
      {15.0, "15"},
      {0.0, "0"},
      {-0.0, "0"},
      {-3.0, "-3"},
      {0.33, "0.33"},
      {15.25, "15.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-2.5, "-2.5"},
      {1e15, "1000000000000000"},
  };
  // The round trip holds for -0.0 too, since it compares equal to the 0 that "0" parses to.
  for (const auto& c : cases) {
    EXPECT_EQ(number_field::fmt(c.value), c.text) << c.value;
    // Whatever is shown reads back as the same number.
    EXPECT_EQ(number_field::parse(number_field::fmt(c.value)), c.value) << c.value;
  }
}

// Surrounding spaces, a sign, a bare leading or trailing point and an exponent are accepted. Empty
// text, a lone sign or point, an unfinished exponent, non-finite spellings, 1e400's overflow, hex
// and a comma decimal all give nullopt.
TEST(NumberFieldText, ParsesDecimalsAndIgnoresEverythingElse) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12.0},
      {" 12 ", 12.0},
      {"2.50", 2.5},
      {"7.", 7.0},
      {".5", 0.5},
      {"-2.5", -2.5},
      {"+3", 3.0},
      {"1e3", 1000.0},
      {"1.5E-2", 0.015},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"NaN", std::nullopt},
      {"Infinity", std::nullopt},
      {"inf", std::nullopt},
      {"1e400", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(number_field::parse(c.text), c.value) << '"' << c.text << '"';
}

// Text is kept only when it parses to exactly the value. NaN never equals itself, so "NaN" is
// never kept.
TEST(NumberFieldText, KeepsTypedTextOnlyWhenItMeansTheValueExactly) {
  EXPECT_TRUE(number_field::keepsText("2.50", 2.5));
  EXPECT_TRUE(number_field::keepsText("1e3", 1000));
  EXPECT_TRUE(number_field::keepsText("7.", 7));
  EXPECT_TRUE(number_field::keepsText("-0", 0));
  EXPECT_FALSE(number_field::keepsText("2.5", 3));
  EXPECT_FALSE(number_field::keepsText("", 1));
  EXPECT_FALSE(number_field::keepsText("NaN", std::numeric_limits<double>::quiet_NaN()));
}

// An owner as the inputs panel is one: it stores what it is told (after `rule`) and gives the
// field the stored value back at once.
struct NumberOwner {
  // Each edit is recorded, passed through rule if one is given, and written straight back into the
  // field. The members are declared in this order so that stored and reports exist before field is
  // built.
  explicit NumberOwner(double initial, std::function<double(double)> rule = {})
      : stored(initial),
        field(
            initial,
            [this, rule](double entered) {
              reports.push_back(entered);
              stored = rule ? rule(entered) : entered;
              field.setValue(stored);
            },
            "mm") {}

  double stored;
  std::vector<double> reports;
  NumberField field;
};

TEST(NumberField, ShowsTheValueFormattedWithItsUnit) {
  NumberOwner owner(300.0);
  // The unit stands in the suffix, not in the text.
  EXPECT_EQ(owner.field.text(), "300");
  EXPECT_EQ(owner.field.suffix(), "mm");
}

TEST(NumberField, KeepsTextThatAlreadyMeansTheStoredValue) {
  NumberOwner owner(15.0);
  retype(&owner.field, "2.50");
  // One report per keystroke: "2" and "2." both give 2, and "2.5" and "2.50" both give 2.5. Each
  // written-back value already means the typed text, so "2.50" stays as typed with the cursor at
  // its end.
  EXPECT_EQ(owner.reports, (std::vector<double>{2, 2, 2.5, 2.5}));
  EXPECT_EQ(owner.stored, 2.5);
  EXPECT_EQ(owner.field.text(), "2.50");
  EXPECT_EQ(owner.field.cursorPosition(), 4);
}

TEST(NumberField, TrimsSurroundingSpaces) {
  NumberOwner owner(1.0);
  paste(&owner.field, " 12 ");
  // A paste is one edit and gives one report. The spaces are ignored for the number, but the text
  // is kept as typed since it already means 12.
  EXPECT_EQ(owner.reports, std::vector<double>{12});
  EXPECT_EQ(owner.field.text(), " 12 ");
}

TEST(NumberField, ClampedValueReplacesTheTextAtOnce) {
  // The rule rounds and raises anything below 1, so the entered 0 is stored as 1 and the text
  // becomes "1". Typing "5" after it then gives "15".
  NumberOwner owner(24.0, [](double v) { return std::max(1.0, std::round(v)); });
  retype(&owner.field, "0");
  EXPECT_EQ(owner.reports, std::vector<double>{0});
  EXPECT_EQ(owner.stored, 1);
  EXPECT_EQ(owner.field.text(), "1");
  // Typing goes on after the written-back text.
  QTest::keyClicks(&owner.field, "5");
  EXPECT_EQ(owner.stored, 15);
  EXPECT_EQ(owner.field.text(), "15");
}

TEST(NumberField, TextThatIsNoNumberReportsNothingUntilTheOwnerRebuilds) {
  NumberOwner owner(300.0);
  // No report for text that is no number, so stored stays 300 and the text stays as typed until
  // setValue.
  retype(&owner.field, "");
  EXPECT_TRUE(owner.reports.empty());
  EXPECT_EQ(owner.field.text(), "");
  for (const char* typed : {"-", "NaN", "Infinity", "1e", "1.2.3", "1,5"}) {
    paste(&owner.field, typed);
    EXPECT_TRUE(owner.reports.empty()) << typed;
    EXPECT_EQ(owner.stored, 300.0) << typed;
    EXPECT_EQ(owner.field.text(), typed);
  }
  // Any rebuild with the unchanged value writes it back.
  owner.field.setValue(300.0);
  EXPECT_EQ(owner.field.text(), "300");
}

// "0.50" already means 0.5, so setValue(0.5) leaves the text, cursor and selection alone, and
// selection (1, 2) covers ".5". A different value replaces the text.
TEST(NumberField, RebuildWithTheSameValueLeavesCursorAndSelection) {
  NumberOwner owner(0.5);
  paste(&owner.field, "0.50");
  owner.field.setSelection(1, 2);
  owner.field.setValue(0.5);
  EXPECT_EQ(owner.field.text(), "0.50");
  EXPECT_EQ(owner.field.selectionStart(), 1);
  EXPECT_EQ(owner.field.selectedText(), ".5");

  owner.field.setValue(0.25);  // changed elsewhere
  EXPECT_EQ(owner.field.text(), "0.25");
}

TEST(PlainTextField, ReportsEveryEditExactlyAsTyped) {
  std::vector<QString> reports;
  PlainTextField field("LOT", [&](const QString& text) { reports.push_back(text); });
  retype(&field, "");
  paste(&field, "  a b  ");
  // Clearing the field reports "" once and the paste reports its text once, spaces kept.
  EXPECT_EQ(reports, (std::vector<QString>{"", "  a b  "}));
}

TEST(PlainTextField, RebuildReplacesTextOnlyWhenItDiffers) {
  PlainTextField field("80614141123458", [](const QString&) {});
  // Setting the same text leaves the cursor at 3. Different text replaces it.
  field.setCursorPosition(3);
  field.setValue("80614141123458");
  EXPECT_EQ(field.cursorPosition(), 3);
  field.setValue("4006381333931");
  EXPECT_EQ(field.text(), "4006381333931");
}

TEST(Dropdown, ShowsOnlyWhatTheOwnerStores) {
  QString stored = "a";
  std::vector<QString> reports;
  Dropdown* popup = nullptr;
  // The callback reaches the dropdown through popup, set once it is built. The "none" key is
  // reported but not stored or given back, so the display returns to Beta.
  Dropdown dropdown({{"a", "Alpha"}, {"b", "Beta"}, {"none", "Ignored"}}, [&](const QString& key) {
    reports.push_back(key);
    if (key == "none") return;  // stores nothing, so gives nothing back
    stored = key;
    popup->setValue(stored);
  });
  popup = &dropdown;
  dropdown.setValue(stored);
  EXPECT_EQ(dropdown.currentText(), "Alpha");

  ASSERT_TRUE(testing::choose(&dropdown, "Beta"));
  EXPECT_EQ(stored, "b");
  EXPECT_EQ(dropdown.currentText(), "Beta");

  ASSERT_TRUE(testing::choose(&dropdown, "Ignored"));
  EXPECT_EQ(reports, (std::vector<QString>{"b", "none"}));
  EXPECT_EQ(dropdown.currentText(), "Beta");
}

// The dropdown ignores the wheel while unfocused. Once focused, one downward notch of -120 moves
// to the next entry, "b". qWaitFor holds on until focus has actually arrived.
TEST(Dropdown, WheelChoosesOnlyWhenFocused) {
  std::vector<QString> reports;
  Dropdown dropdown({{"a", "Alpha"}, {"b", "Beta"}},
                    [&](const QString& key) { reports.push_back(key); });
  dropdown.show();
  const auto scrollDown = [&dropdown] {
    const QPointF centre = QRectF(dropdown.rect()).center();
    QWheelEvent wheel(centre, dropdown.mapToGlobal(centre), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&dropdown, &wheel);
  };
  scrollDown();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(dropdown.currentText(), "Alpha");

  dropdown.activateWindow();
  dropdown.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dropdown.hasFocus(); }));
  scrollDown();
  EXPECT_EQ(reports, std::vector<QString>{"b"});
}

}  // namespace
}  // namespace kelm
