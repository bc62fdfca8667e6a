// The inputs panel on a real controller: which cards and rows each workspace shows, what each
// control stores when typed into or chosen, and that the panel follows settings changed
// elsewhere without disturbing the field being typed in.
#include "ui/inputs_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include <QToolButton>

#include "labels/batch.h"
#include "state/app_controller.h"
#include "ui/dropdown.h"
#include "ui/labeled_field.h"
#include "ui/logo_line.h"
#include "ui/number_field.h"
#include "ui/plain_text_field.h"
#include "ui/expiry_field.h"
#include "ui/file_path_field.h"
#include "ui/resolved_preview.h"
#include "ui/resolver_presets.h"
#include "ui/section_card.h"
#include "widget_driver.h"
#include "window_support.h"

namespace kelm {
namespace {

using testing::choose;
using testing::paste;
using testing::retype;
using testing::widgetsOf;
using Captions = std::vector<QString>;

// Row captions exactly as the panel shows them. row() and shownRows() match on these strings, so a
// renamed caption in the panel fails the lookup here.
const QString kSource = "Data source";
const QString kGtin = "GTIN (8/12/13/14)";
const QString kSerial = "Serial";
const QString kLot = "Batch/lot (AI 10)";
const QString kExpiry = "Expiry (AI 17)";
const QString kExtraAis = "Further AIs";
const QString kFormat = "SGTIN format";
const QString kPrefixLength = "Company prefix length";
const QString kEpcFilter = "EPC filter value";
const QString kResolver = "Resolver";
const QString kDomain = "Digital Link domain";
const QString kNsn = "NATO Stock Number";
const QString kText = "Text";
const QString kTextSerial = "Text (serial appended)";
// Captions of the symbology and label layout rows.
const QString kTwoD = "2D symbology";
const QString kEc = "Error correction";
const QString kOneD = "1D symbology";
const QString kArrangement = "Arrangement";
const QString kGap = "Gap between 1D & 2D (mm)";
const QString kPadding = "Outer padding (mm)";
// Captions of the Serialization card's rows.
const QString kSerialsFrom = "Serials from";
const QString kListFile = "Serial list file (CSV or text)";
const QString kBatchPrefix = "Serial prefix (printed normal)";
const QString kStart = "Start number (printed bold)";
const QString kCount = "Count";
const QString kZeroPad = "Zero-pad digits";
const QString kPage = "Page size";
const QString kColumns = "Columns (0 = auto-fit)";
// Captions of the Print and Logo dead-space rows.
const QString kDpi = "Resolution";
const QString kXDim = "X-dimension (module / narrow bar)";
const QString kBarHeight = "Bar height";
const QString kLogoSide = "Logo size (square side)";
const QString kLogoShare = "Logo may use this share of EC capacity";

// The Serialization card's rows when serials come from a running number, in the order the panel
// lays them out.
const Captions kBatchRows{kSerialsFrom, kBatchPrefix, kStart, kCount, kZeroPad, kPage, kColumns};
const Captions kLogoRows{kLogoSide, kLogoShare};

// Concatenates caption groups in order, because shownRows() is compared as an ordered list.
Captions join(std::initializer_list<Captions> parts) {
  Captions all;
  for (const Captions& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

class InputsPanelTest : public ::testing::Test {
 protected:
  // The panel is shown so that isVisibleTo reports which cards and rows it hides for the current
  // settings.
  void SetUp() override {
    panel.resize(360, 1400);
    panel.show();
  }

  const AppSettings& settings() const { return controller.state(); }
  // Applies a function of the current settings through the controller, like an edit made elsewhere
  // in the program.
  void change(const std::function<AppSettings(const AppSettings&)>& fn) { controller.update(fn); }

  // Finds the first row with this caption. A missing row is recorded as a non-fatal failure and
  // yields nullptr, so the test carries on.
  LabeledField* row(const QString& caption) const {
    for (LabeledField* field : widgetsOf<LabeledField>(panel)) {
      if (field->label() == caption) return field;
    }
    ADD_FAILURE() << "no row " << caption.toStdString();
    return nullptr;
  }
  // Returns the row's child cast to the expected control type. The result is nullptr if the row is
  // missing or holds another kind of control.
  template <class Control>
  Control* control(const QString& caption) const {
    LabeledField* field = row(caption);
    return field != nullptr ? dynamic_cast<Control*>(field->child()) : nullptr;
  }
  NumberField* number(const QString& caption) const { return control<NumberField>(caption); }
  PlainTextField* text(const QString& caption) const { return control<PlainTextField>(caption); }
  Dropdown* popup(const QString& caption) const { return control<Dropdown>(caption); }

  // The same lookup for cards, matched by title.
  SectionCard* card(const QString& title) const {
    for (SectionCard* card : widgetsOf<SectionCard>(panel)) {
      if (card->title() == title) return card;
    }
    ADD_FAILURE() << "no card " << title.toStdString();
    return nullptr;
  }
  // The workspace popup is the first Dropdown inside the Workspace card.
  Dropdown* modePopup() const { return widgetsOf<Dropdown>(*card("Workspace")).front(); }
  ResolvedPreview* preview() const { return widgetsOf<ResolvedPreview>(panel).front(); }

  // Titles of the cards not hidden within the panel, in the order widgetsOf finds them.
  Captions shownCards() const {
    Captions titles;
    for (SectionCard* card : widgetsOf<SectionCard>(panel)) {
      if (card->isVisibleTo(&panel)) titles.push_back(card->title());
    }
    return titles;
  }
  // Captions of the visible rows. isVisibleTo checks every ancestor up to the panel, so rows
  // inside a hidden card also count as hidden.
  Captions shownRows() const {
    Captions captions;
    for (LabeledField* field : widgetsOf<LabeledField>(panel)) {
      if (field->isVisibleTo(&panel)) captions.push_back(field->label());
    }
    return captions;
  }
  // Lists a popup's items in index order.
  static Captions entries(const Dropdown* popup) {
    Captions labels;
    for (int i = 0; i < popup->count(); ++i)
      labels.push_back(popup->itemText(i));
    return labels;
  }

  // The controller is declared first because the panel is constructed on it.
  AppController controller;
  InputsPanel panel{controller};
};

// Default settings give the 2D workspace, with SGTIN data encoded as a GS1 Digital Link on the GS1
// resolver.
TEST_F(InputsPanelTest, DefaultWorkspaceShowsTheTwoDCardsWithTheirValues) {
  EXPECT_EQ(shownCards(), (Captions{"Workspace", "Data", "Symbology", "Print", "Logo dead-space"}));
  EXPECT_EQ(modePopup()->currentText(), "2D");
  EXPECT_EQ(popup(kSource)->currentText(), "SGTIN");
  EXPECT_EQ(text(kGtin)->text(), "80614141123458");
  EXPECT_EQ(text(kSerial)->text(), "6789");
  EXPECT_EQ(popup(kFormat)->currentText(), "GS1 Digital Link");
  EXPECT_EQ(popup(kResolver)->currentText(), "GS1 · id.gs1.org");
  EXPECT_EQ(text(kDomain)->text(), "https://id.gs1.org");
  // The preview shows the resolved payload: the domain, then AI 01 with the GTIN, then AI 21 with
  // the serial.
  EXPECT_EQ(preview()->text(), "https://id.gs1.org/01/80614141123458/21/6789");
  EXPECT_FALSE(preview()->showsError());
  EXPECT_TRUE(preview()->isVisibleTo(&panel));
  EXPECT_EQ(popup(kTwoD)->currentText(), "QR Code");
  EXPECT_EQ(popup(kEc)->currentText(), "M · 15%");
  EXPECT_EQ(number(kDpi)->text(), "300");
  EXPECT_EQ(number(kDpi)->suffix(), "DPI");
  EXPECT_EQ(number(kXDim)->text(), "0.5");
  EXPECT_EQ(number(kXDim)->suffix(), "mm");
  EXPECT_EQ(number(kLogoSide)->text(), "0");
  EXPECT_EQ(number(kLogoShare)->text(), "50");
  EXPECT_EQ(number(kLogoShare)->suffix(), "%");
  // The logo card has exactly one LogoLine, and it reads "Kelm".
  const auto lines = widgetsOf<LogoLine>(panel);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.front()->text(), "Kelm");
}

TEST_F(InputsPanelTest, PopupsOfferTheirEntriesInOrder) {
  // Single workspaces come before their sheets, and the combined label comes last.
  EXPECT_EQ(entries(modePopup()),
            (Captions{"1D", "1D — Serialized sheet", "2D", "2D — Serialized sheet", "1D + 2D label",
                      "1D + 2D — Serialized sheet"}));
  EXPECT_EQ(entries(popup(kSource)), (Captions{"SGTIN", "NATO Stock Number", "Free text"}));
  EXPECT_EQ(entries(popup(kFormat)),
            (Captions{"GS1 element string", "GS1 Digital Link", "EPC pure-identity URI"}));
  EXPECT_EQ(entries(popup(kResolver)),
            (Captions{"GS1 · id.gs1.org", "Kelm · id.kelm.example", "Custom…"}));
  EXPECT_EQ(entries(popup(kTwoD)), (Captions{"QR Code", "Data Matrix"}));
  EXPECT_EQ(entries(popup(kEc)), (Captions{"L · 7%", "M · 15%", "Q · 25%", "H · 30%"}));
  EXPECT_EQ(entries(popup(kOneD)), (Captions{"GS1-128", "Code 128", "Code 39", "EAN-13", "UPC-A"}));
  EXPECT_EQ(entries(popup(kArrangement)), (Captions{"Stacked", "Side by side"}));
  EXPECT_EQ(entries(popup(kPage)), (Captions{"A4", "US Letter"}));
}

TEST_F(InputsPanelTest, CardsAndRowsFollowTheWorkspaceAndDataSource) {
  // SGTIN row sets: a sheet drops the Serial row, and a combined label drops the format row.
  const Captions sgtinSingle{kSource, kGtin,   kSerial, kLot,    kExpiry,
                             kExtraAis, kFormat, kResolver, kDomain};
  const Captions sgtinSerial{kSource, kGtin, kLot, kExpiry, kExtraAis, kFormat, kResolver, kDomain};
  const Captions sgtinCombo{kSource, kGtin, kSerial, kLot, kExpiry, kExtraAis, kResolver, kDomain};
  const Captions sgtinComboSerial{kSource, kGtin, kLot, kExpiry, kExtraAis, kResolver, kDomain};
  const Captions twoD{kTwoD, kEc};
  const Captions all3{kTwoD, kEc, kOneD};
  const Captions print{kDpi, kXDim};
  const Captions print1D{kDpi, kXDim, kBarHeight};

  // Each case gives the settings changes and data changes, then the cards and rows that must be
  // visible, in order.
  const struct {
    const char* name;
    AppSettings::Changes changes;
    DataSourceInput::Changes data;
    Captions cards;
    Captions rows;
  } cases[] = {
      {"oneD",
       {.mode = AppMode::oneD},
       {},
       {"Workspace", "Data", "Symbology", "Print"},
       join({sgtinSingle, {kOneD}, print1D})},
      {"oneDSerial",
       {.mode = AppMode::oneDSerial},
       {},
       {"Workspace", "Data", "Symbology", "Serialization", "Print"},
       join({sgtinSerial, {kOneD}, kBatchRows, print1D})},
      {"twoD",
       {.mode = AppMode::twoD},
       {},
       {"Workspace", "Data", "Symbology", "Print", "Logo dead-space"},
       join({sgtinSingle, twoD, print, kLogoRows})},
      {"twoDSerial",
       {.mode = AppMode::twoDSerial},
       {},
       {"Workspace", "Data", "Symbology", "Serialization", "Print", "Logo dead-space"},
       join({sgtinSerial, twoD, kBatchRows, print, kLogoRows})},
      {"combo",
       {.mode = AppMode::combo},
       {},
       {"Workspace", "Data", "Symbology", "Label layout", "Print", "Logo dead-space"},
       join({sgtinCombo, all3, {kArrangement, kGap, kPadding}, print1D, kLogoRows})},
      {"comboSerial",
       {.mode = AppMode::comboSerial},
       {},
       {"Workspace", "Data", "Symbology", "Label layout", "Serialization", "Print",
        "Logo dead-space"},
       join({sgtinComboSerial, all3, {kGap}, kBatchRows, print1D, kLogoRows})},
      {"combo, Data Matrix",
       {.mode = AppMode::combo, .twoDSymbology = Symbology::dataMatrix},
       {},
       {"Workspace", "Data", "Symbology", "Label layout", "Print", "Logo dead-space"},
       join({sgtinCombo, {kTwoD, kOneD}, {kArrangement, kGap, kPadding}, print1D, kLogoRows})},
      {"twoD, Data Matrix",
       {.mode = AppMode::twoD, .twoDSymbology = Symbology::dataMatrix},
       {},
       {"Workspace", "Data", "Symbology", "Print", "Logo dead-space"},
       join({sgtinSingle, {kTwoD}, print, kLogoRows})},
      {"twoD, EPC URI",
       {.mode = AppMode::twoD},
       {.sgtinFormat = SgtinFormat::epcTagUri},
       {"Workspace", "Data", "Symbology", "Print", "Logo dead-space"},
       join({{kSource, kGtin, kSerial, kLot, kExpiry, kExtraAis, kFormat, kPrefixLength, kEpcFilter}, twoD,
             print, kLogoRows})},
      {"oneD, element string",
       {.mode = AppMode::oneD},
       {.sgtinFormat = SgtinFormat::elementString},
       {"Workspace", "Data", "Symbology", "Print"},
       join({{kSource, kGtin, kSerial, kLot, kExpiry, kExtraAis, kFormat}, {kOneD}, print1D})},
      // A combined label fixes both syntaxes: no format, no prefix length, always the resolver.
      {"combo, EPC URI",
       {.mode = AppMode::combo},
       {.sgtinFormat = SgtinFormat::epcTagUri},
       {"Workspace", "Data", "Symbology", "Label layout", "Print", "Logo dead-space"},
       join({sgtinCombo, all3, {kArrangement, kGap, kPadding}, print1D, kLogoRows})},
      {"twoD, NSN",
       {.mode = AppMode::twoD},
       {.kind = DataSourceKind::nsn},
       {"Workspace", "Data", "Symbology", "Print", "Logo dead-space"},
       join({{kSource, kNsn}, twoD, print, kLogoRows})},
      {"comboSerial, NSN",
       {.mode = AppMode::comboSerial},
       {.kind = DataSourceKind::nsn},
       {"Workspace", "Data", "Symbology", "Label layout", "Serialization", "Print",
        "Logo dead-space"},
       join({{kSource, kNsn}, all3, {kGap}, kBatchRows, print1D, kLogoRows})},
      {"oneD, free text",
       {.mode = AppMode::oneD},
       {.kind = DataSourceKind::rawText},
       {"Workspace", "Data", "Symbology", "Print"},
       join({{kSource, kText}, {kOneD}, print1D})},
      {"twoDSerial, free text",
       {.mode = AppMode::twoDSerial},
       {.kind = DataSourceKind::rawText},
       {"Workspace", "Data", "Symbology", "Serialization", "Print", "Logo dead-space"},
       join({{kSource, kTextSerial}, twoD, kBatchRows, print, kLogoRows})},
  };
  // Each case replaces the whole settings starting from the defaults, so nothing carries over
  // between cases. Data changes are applied on top of the default data.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller.replace(
        AppSettings{}.copyWith(c.changes).copyWith({.data = DataSourceInput{}.copyWith(c.data)}));
    EXPECT_EQ(shownCards(), c.cards);
    EXPECT_EQ(shownRows(), c.rows);
    // The resolved preview stays visible in every workspace and for every source.
    EXPECT_TRUE(preview()->isVisibleTo(&panel));
  }
}

TEST_F(InputsPanelTest, ChoosingWorkspaceOrSourceChangesOnlyThatField) {
  // Choosing a workspace changes only the mode. The Serial row then hides and the Serialization
  // card appears.
  const AppSettings before = settings();
  ASSERT_TRUE(choose(modePopup(), "2D — Serialized sheet"));
  EXPECT_EQ(settings(), before.copyWith({.mode = AppMode::twoDSerial}));
  EXPECT_FALSE(row(kSerial)->isVisibleTo(&panel));
  EXPECT_TRUE(card("Serialization")->isVisibleTo(&panel));

  // Choosing a source changes only the data kind. On a sheet, the free-text row carries the
  // serial-appended caption.
  ASSERT_TRUE(choose(popup(kSource), "Free text"));
  EXPECT_EQ(settings().data, before.data.copyWith({.kind = DataSourceKind::rawText}));
  EXPECT_EQ(row(kTextSerial)->isVisibleTo(&panel), true);

  // Switching back restores what was there.
  ASSERT_TRUE(choose(popup(kSource), "SGTIN"));
  // The serial and other fields were kept while hidden, so going back restores the starting
  // settings exactly.
  ASSERT_TRUE(choose(modePopup(), "2D"));
  EXPECT_EQ(settings(), before);
  EXPECT_EQ(text(kSerial)->text(), "6789");
}

// A choice that leaves the workspace unable to encode brings along what makes it work again, in
// the same step of the history, and says so.
TEST(InputsPanelFollowUps, OneDGetsAFormatItCarriesAndTheStartKeepsTheWholeRun) {
  // A panel built without the fixture, with a notify hook that collects each note the panel
  // raises.
  AppController controller;
  std::vector<QString> notes;
  InputsPanel panel(controller, {.notify = [&](const QString& note) { notes.push_back(note); }});
  panel.resize(360, 1400);
  panel.show();
  // Without the fixture's card lookup, the first Dropdown in the panel is taken as the workspace
  // popup.
  const auto modePopup = widgetsOf<Dropdown>(panel).front();
  // GS1-128 cannot carry a Digital Link, so choosing the 1D sheet also switches the SGTIN format
  // to element string, with one note saying so.
  ASSERT_TRUE(choose(modePopup, "1D — Serialized sheet"));
  EXPECT_EQ(controller.state().data.sgtinFormat, SgtinFormat::elementString);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "GS1-128 cannot carry “GS1 Digital Link”; the SGTIN format is now “GS1 "
                      "element string”.");
  // After that follow-up change, the sheet can be built.
  EXPECT_TRUE(buildBatchFor(controller.state()));
  // One undo takes back the choice and what it brought along.
  EXPECT_TRUE(controller.undo());
  // One undo returns to the defaults, the format change included.
  EXPECT_EQ(controller.state(), AppSettings{});

  ASSERT_TRUE(choose(modePopup, "2D — Serialized sheet"));
  NumberField* start = nullptr;
  NumberField* count = nullptr;
  // The Start and Count rows are looked up directly, because this test has no fixture.
  for (LabeledField* row : widgetsOf<LabeledField>(panel)) {
    if (row->label() == kStart) start = dynamic_cast<NumberField*>(row->child());
    if (row->label() == kCount) count = dynamic_cast<NumberField*>(row->child());
  }
  ASSERT_TRUE(start && count);
  // Count is set first so that the start is checked against it. For example, 1e30 is lowered to
  // 999999999999995001, and the 5000th code, start plus 4999, is exactly 1000000000000000000, the
  // largest running number named in the note.
  paste(count, "5000");
  paste(start, "1e30");
  EXPECT_EQ(controller.state().batchStart, 999'999'999'999'995'001);
  EXPECT_EQ(start->text(), "999999999999995001");
  EXPECT_EQ(notes.back(),
            "Start number lowered to 999999999999995001 so that all 5000 codes fit below the "
            "largest running number, 1000000000000000000.");
  // The sheet keeps every code the count asks for.
  EXPECT_EQ(buildBatchFor(controller.state())->items.size(), 5000u);
}

TEST(InputsPanelSerialList, TheSourceChoiceShowsTheListFileAndItsPicker) {
  AppController controller;
  int asked = 0;
  // The picker answers a path on its first call and cancels on every later call.
  InputsPanel panel(controller, {.chooseSerialList = [&]() -> std::optional<QString> {
                                   return ++asked == 1 ? std::optional<QString>("/data/run.csv")
                                                       : std::nullopt;
                                 }});
  panel.resize(360, 1400);
  panel.show();
  // A sheet workspace, so that the Serialization card is shown.
  controller.replace(AppSettings{}.copyWith({.mode = AppMode::twoDSerial}));
  const auto rowOf = [&](const QString& caption) -> LabeledField* {
    for (LabeledField* row : widgetsOf<LabeledField>(panel))
      if (row->label() == caption) return row;
    return nullptr;
  };
  // Choosing "Serial list" sets the serial source.
  ASSERT_TRUE(choose(dynamic_cast<Dropdown*>(rowOf(kSerialsFrom)->child()), "Serial list"));
  EXPECT_EQ(controller.state().serialSource, SerialSource::list);
  Captions shown;
  // Only the rows of the Serialization card are gathered.
  for (SectionCard* card : widgetsOf<SectionCard>(panel)) {
    if (card->title() != "Serialization") continue;
    for (LabeledField* row : widgetsOf<LabeledField>(*card))
      if (row->isVisibleTo(&panel)) shown.push_back(row->label());
  }
  // A list brings its own serials and their count: no prefix, start, count or padding.
  EXPECT_EQ(shown, (Captions{kSerialsFrom, kListFile, kPage, kColumns}));

  auto* list = dynamic_cast<FilePathField*>(rowOf(kListFile)->child());
  ASSERT_NE(list, nullptr);
  // Clicking the chooser stores the picked path and shows it in the entry.
  list->chooseButton()->click();
  EXPECT_EQ(controller.state().serialListPath, "/data/run.csv");
  EXPECT_EQ(list->entry()->text(), "/data/run.csv");
  // The second click cancels, and the stored path stays.
  list->chooseButton()->click();  // cancelled: nothing changes
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(controller.state().serialListPath, "/data/run.csv");
  // Typing a path stores it as one edit.
  retype(list->entry(), "/data/other.txt");
  EXPECT_EQ(controller.state().serialListPath, "/data/other.txt");
  // Typing the path is one step, and the chosen path another.
  EXPECT_TRUE(controller.undo());
  // Undo goes back to the chosen path and no further.
  EXPECT_EQ(controller.state().serialListPath, "/data/run.csv");
}

TEST_F(InputsPanelTest, EachPopupStoresItsChoice) {
  // In combo, all three symbology popups and the arrangement popup are shown, and each choice
  // stores exactly one setting.
  controller.replace(AppSettings{}.copyWith({.mode = AppMode::combo}));
  ASSERT_TRUE(choose(popup(kEc), "H · 30%"));
  ASSERT_TRUE(choose(popup(kOneD), "UPC-A"));
  ASSERT_TRUE(choose(popup(kArrangement), "Side by side"));
  ASSERT_TRUE(choose(popup(kTwoD), "Data Matrix"));
  EXPECT_EQ(settings(), AppSettings{}.copyWith({.mode = AppMode::combo,
                                                .oneDSymbology = Symbology::upcA,
                                                .twoDSymbology = Symbology::dataMatrix,
                                                .ecLevel = QrEcLevel::high,
                                                .arrangement = LabelArrangement::sideBySide}));
  // With Data Matrix chosen, the error-correction row hides, as in the Data Matrix cases of the
  // table above.
  EXPECT_FALSE(row(kEc)->isVisibleTo(&panel));
}

TEST(ResolverPresets, PresetOnlyForAnExactUrl) {
  // Only the exact preset URL maps to its key. A trailing slash, changed case, a leading space,
  // plain http or an empty string each give "custom".
  const struct {
    const char* domain;
    const char* key;
  } cases[] = {
      {"https://id.gs1.org", "https://id.gs1.org"},
      {"https://id.kelm.example", "https://id.kelm.example"},
      {"https://id.gs1.org/", "custom"},
      {"HTTPS://id.gs1.org", "custom"},
      {"https://ID.GS1.ORG", "custom"},
      {" https://id.gs1.org", "custom"},
      {"http://id.gs1.org", "custom"},
      {"", "custom"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resolverPreset(c.domain), c.key) << c.domain;
}

TEST(ResolverPresets, EachIsASecureHostNamedByOperatorAndHost) {
  // The first preset is the default Digital Link domain.
  EXPECT_EQ(kResolverPresets.front().url, "https://id.gs1.org");
  EXPECT_EQ(kResolverPresets.front().url, DataSourceInput{}.digitalLinkDomain);
  // Each preset URL is https with a bare host and no path.
  for (const ResolverPreset& preset : kResolverPresets) {
    const std::string url(preset.url);
    ASSERT_TRUE(url.starts_with("https://")) << url;
    const std::string host = url.substr(8);
    EXPECT_FALSE(host.empty());
    EXPECT_EQ(host.find('/'), std::string::npos) << url;
    const std::string label(preset.label);
    EXPECT_TRUE(label.ends_with(" · " + host)) << label;
    // The label must be longer than the separator and host, so an operator name comes before them.
    EXPECT_GT(label.size(), host.size() + std::string(" · ").size()) << label;
  }
}

TEST_F(InputsPanelTest, ResolverPopupFollowsTheDomain) {
  const AppSettings before = settings();
  // Choosing Custom… while the domain still matches a preset stores nothing, and the popup shows
  // the matching preset again.
  ASSERT_TRUE(choose(popup(kResolver), "Custom…"));
  EXPECT_EQ(settings(), before);
  EXPECT_EQ(popup(kResolver)->currentText(), "GS1 · id.gs1.org");

  // A preset writes its URL into the domain, and the domain field and the preview follow.
  ASSERT_TRUE(choose(popup(kResolver), "Kelm · id.kelm.example"));
  EXPECT_EQ(settings().data.digitalLinkDomain, "https://id.kelm.example");
  EXPECT_EQ(text(kDomain)->text(), "https://id.kelm.example");
  EXPECT_EQ(preview()->text(), "https://id.kelm.example/01/80614141123458/21/6789");

  // A domain that matches no preset turns the popup to Custom….
  retype(text(kDomain), "https://resolver.example.org");
  EXPECT_EQ(settings().data.digitalLinkDomain, "https://resolver.example.org");
  EXPECT_EQ(popup(kResolver)->currentText(), "Custom…");
  // The cursor stays at 28, the end of the 28-character URL, so the field was not reset while
  // typing.
  EXPECT_EQ(text(kDomain)->cursorPosition(), 28);

  // Choosing Custom… while a custom domain is set keeps that domain.
  ASSERT_TRUE(choose(popup(kResolver), "Custom…"));
  EXPECT_EQ(settings().data.digitalLinkDomain, "https://resolver.example.org");
  EXPECT_EQ(popup(kResolver)->currentText(), "Custom…");

  // Typing a preset's URL selects that preset again and restores the starting settings.
  retype(text(kDomain), "https://id.gs1.org");
  EXPECT_EQ(popup(kResolver)->currentText(), "GS1 · id.gs1.org");
  EXPECT_EQ(settings(), before);
}

TEST_F(InputsPanelTest, LogoShareIsAPercentageClampedToFiveToNinetyFive) {
  // The share is typed as a percentage and stored as a fraction clamped to 0.05 to 0.95. Both 3
  // and -40 store 0.05, and 99 stores 0.95. Per the table, 12.5 stores 0.125 but shows 13, while
  // 50.0 keeps its typed text.
  const struct {
    const char* entered;
    double stored;
    const char* shown;
  } cases[] = {
      {"3", 0.05, "5"},   {"99", 0.95, "95"}, {"12.5", 0.125, "13"},
      {"-40", 0.05, "5"}, {"40", 0.4, "40"},  {"50.0", 0.5, "50.0"},
  };
  for (const auto& c : cases) {
    paste(number(kLogoShare), c.entered);
    EXPECT_EQ(settings().logoEcBudget, c.stored) << c.entered;
    EXPECT_EQ(number(kLogoShare)->text(), c.shown) << c.entered;
  }
}

TEST_F(InputsPanelTest, WholeNumberRowsRoundHalfAwayAndClamp) {
  // A 2D sheet shows the Count, Start, Zero-pad and Columns rows.
  controller.replace(AppSettings{}.copyWith({.mode = AppMode::twoDSerial}));
  // Per the table, halves round away from zero (2.5 to 3, 3.5 to 4) and values are clamped: count
  // to 1–5000, zero-pad to 0–12, columns to 0–50, and start to no less than 0. A value already in
  // range keeps its typed text, as "1e12" does.
  const struct {
    QString row;
    const char* entered;
    std::function<std::int64_t(const AppSettings&)> stored;
    std::int64_t expected;
    const char* shown;
  } cases[] = {
      {kCount, "2.5", [](const AppSettings& s) { return s.batchCount; }, 3, "3"},
      {kCount, "9999", [](const AppSettings& s) { return s.batchCount; }, 5000, "5000"},
      {kCount, "-7", [](const AppSettings& s) { return s.batchCount; }, 1, "1"},
      {kCount, "1e9", [](const AppSettings& s) { return s.batchCount; }, 5000, "5000"},
      // A start below the first running number is brought back to it.
      {kStart, "-2.5", [](const AppSettings& s) { return s.batchStart; }, 0, "0"},
      // Integers are read exactly, beyond a double's whole digits.
      {kStart, "999999999999990001", [](const AppSettings& s) { return s.batchStart; },
       999'999'999'999'990'001, "999999999999990001"},
      {kStart, "1e12", [](const AppSettings& s) { return s.batchStart; }, 1'000'000'000'000,
       "1e12"},
      {kZeroPad, "20", [](const AppSettings& s) { return s.batchPadding; }, 12, "12"},
      {kZeroPad, "-1", [](const AppSettings& s) { return s.batchPadding; }, 0, "0"},
      {kColumns, "51", [](const AppSettings& s) { return s.batchColumns; }, 50, "50"},
      {kColumns, "-0.4", [](const AppSettings& s) { return s.batchColumns; }, 0, "0"},
      {kColumns, "3.5", [](const AppSettings& s) { return s.batchColumns; }, 4, "4"},
  };
  // paste replaces each row's text in one step, and both the stored value and the shown text are
  // checked.
  for (const auto& c : cases) {
    paste(number(c.row), c.entered);
    EXPECT_EQ(c.stored(settings()), c.expected) << c.row.toStdString() << " " << c.entered;
    EXPECT_EQ(number(c.row)->text(), c.shown) << c.row.toStdString() << " " << c.entered;
  }
}

TEST_F(InputsPanelTest, ClampsAreWrittenBackWhileTyping) {
  controller.replace(AppSettings{}.copyWith({.mode = AppMode::oneDSerial}));
  // Typing 0 into Count stores 1 and writes 1 back into the field at once.
  retype(number(kCount), "0");
  EXPECT_EQ(settings().batchCount, 1);
  EXPECT_EQ(number(kCount)->text(), "1");

  controller.replace(AppSettings{}.copyWith(
      {.data = DataSourceInput{}.copyWith({.sgtinFormat = SgtinFormat::epcTagUri})}));
  NumberField* prefixLength = number(kPrefixLength);
  // The company prefix length starts at 7.
  EXPECT_EQ(prefixLength->text(), "7");
  // Clearing the field stores nothing, so the length stays 7.
  retype(prefixLength, "");
  EXPECT_EQ(settings().data.companyPrefixLength, 7);
  // Typing 3 into the cleared field stores 6 and shows it, which makes 6 the lower bound. 13 is
  // lowered to 12, and 8.5 rounds to 9.
  QTest::keyClicks(prefixLength, "3");
  EXPECT_EQ(settings().data.companyPrefixLength, 6);
  EXPECT_EQ(prefixLength->text(), "6");
  paste(prefixLength, "13");
  EXPECT_EQ(settings().data.companyPrefixLength, 12);
  EXPECT_EQ(prefixLength->text(), "12");
  paste(prefixLength, "8.5");
  EXPECT_EQ(settings().data.companyPrefixLength, 9);
  // The filter value is three bits.
  NumberField* filter = number(kEpcFilter);
  // The filter is clamped to 0–7: 9 gives 7, -1 gives 0, and 2.5 rounds to 3.
  paste(filter, "9");
  EXPECT_EQ(settings().data.epcFilter, 7);
  EXPECT_EQ(filter->text(), "7");
  paste(filter, "-1");
  EXPECT_EQ(settings().data.epcFilter, 0);
  paste(filter, "2.5");
  EXPECT_EQ(settings().data.epcFilter, 3);
}

TEST_F(InputsPanelTest, PassThroughNumbersAreStoredAsEntered) {
  // These rows store what was typed without clamping, even a negative logo side. They also keep
  // the typed text, such as "2.50" and "1e1".
  controller.replace(AppSettings{}.copyWith({.mode = AppMode::combo}));
  retype(number(kXDim), "0.33");
  retype(number(kBarHeight), "2.50");
  paste(number(kLogoSide), "-4");
  paste(number(kGap), "1e1");
  paste(number(kPadding), "0");
  paste(number(kDpi), "600");
  EXPECT_EQ(settings(), AppSettings{}.copyWith({.mode = AppMode::combo,
                                                .dpi = 600,
                                                .xDimensionMm = 0.33,
                                                .barHeightMm = 2.5,
                                                .logoSideMm = -4,
                                                .labelGapMm = 10,
                                                .labelPaddingMm = 0}));
  EXPECT_EQ(number(kXDim)->text(), "0.33");
  EXPECT_EQ(number(kBarHeight)->text(), "2.50");
  EXPECT_EQ(number(kGap)->text(), "1e1");
}

TEST_F(InputsPanelTest, ClearedFieldKeepsTheSettingUntilTheNextRebuild) {
  // An empty or NaN entry leaves the stored DPI at 300, while the field keeps showing what was
  // typed.
  retype(number(kDpi), "");
  EXPECT_EQ(settings().dpi, 300);
  EXPECT_EQ(number(kDpi)->text(), "");
  retype(number(kDpi), "NaN");
  EXPECT_EQ(settings().dpi, 300);
  EXPECT_EQ(number(kDpi)->text(), "NaN");

  paste(number(kLogoSide), "8");  // any change rebuilds the whole panel
  // The rebuild writes the stored 300 back into the field.
  EXPECT_EQ(number(kDpi)->text(), "300");
}

TEST_F(InputsPanelTest, TextRowsStoreEveryKeystrokeAndKeepTheCursor) {
  PlainTextField* gtin = text(kGtin);
  // Typing a 9 at position 2 turns 80614141123458 into 809614141123458. The fifteen digits are
  // stored at once and shown as an error in the preview, and the cursor moves to 3.
  gtin->setFocus();
  gtin->setCursorPosition(2);
  QTest::keyClick(gtin, Qt::Key_9);
  EXPECT_EQ(settings().data.gtin, "809614141123458");
  EXPECT_EQ(gtin->cursorPosition(), 3);
  EXPECT_TRUE(preview()->showsError());

  // An empty serial is stored as empty.
  retype(text(kSerial), "");
  EXPECT_EQ(settings().data.serial, "");

  controller.replace(AppSettings{}.copyWith({.mode = AppMode::oneDSerial}));
  // The batch prefix keeps its spaces.
  paste(text(kBatchPrefix), " LOT- ");
  EXPECT_EQ(settings().batchPrefix, " LOT- ");
}

TEST_F(InputsPanelTest, FieldBeingTypedInSurvivesChangesElsewhere) {
  NumberField* xDim = number(kXDim);
  // A typed value and a selection in the X-dimension field stay as they are when an unrelated
  // setting changes.
  retype(xDim, "0.50");
  xDim->setSelection(2, 2);
  change([](const AppSettings& s) { return s.copyWith({.ecLevel = QrEcLevel::high}); });
  EXPECT_EQ(xDim->text(), "0.50");
  EXPECT_EQ(xDim->selectedText(), "50");
}

TEST_F(InputsPanelTest, FollowsSettingsReplacedFromOutside) {
  // The settings are replaced whole from outside, and each field shows the new values.
  AppSettings opened = AppSettings{}.copyWith(
      {.mode = AppMode::comboSerial, .dpi = 203, .batchPrefix = "A-", .batchCount = 100});
  opened = opened.copyWith({.data = opened.data.copyWith({.gtin = "4006381333931"})});
  controller.replace(opened);
  EXPECT_EQ(modePopup()->currentText(), "1D + 2D — Serialized sheet");
  EXPECT_EQ(number(kDpi)->text(), "203");
  EXPECT_EQ(text(kBatchPrefix)->text(), "A-");
  EXPECT_EQ(number(kCount)->text(), "100");
  EXPECT_EQ(text(kGtin)->text(), "4006381333931");
  // A combined sheet previews both payloads of its first item on two lines. The 13-digit GTIN is
  // padded to 14 with a leading zero, and the serial A-00001 is the prefix plus the default start
  // padded to five digits.
  EXPECT_EQ(preview()->text(),
            "(01)04006381333931(21)A-00001\nhttps://id.gs1.org/01/04006381333931/21/A-00001");
}

TEST_F(InputsPanelTest, PreviewResolvesTheStoredInputIncludingHiddenFields) {
  // Empty free text puts the error message in the preview.
  controller.replace(AppSettings{}.copyWith(
      {.data = DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = ""})}));
  EXPECT_TRUE(preview()->showsError());
  EXPECT_EQ(preview()->text(), "Enter some text to encode");

  // A single keystroke resolves at once.
  QTest::keyClicks(text(kText), "A");
  EXPECT_FALSE(preview()->showsError());
  EXPECT_EQ(preview()->text(), "A");

  // On a sheet the box shows what the sheet's first item encodes, not the hidden single serial;
  // a combined sheet both its payloads.
  controller.replace(AppSettings{}.copyWith(
      {.mode = AppMode::twoDSerial, .data = DataSourceInput{}.copyWith({.serial = ""})}));
  // On a sheet the empty single serial is ignored, and the first item gives the serial 00001.
  EXPECT_FALSE(preview()->showsError());
  EXPECT_EQ(preview()->text(), "https://id.gs1.org/01/80614141123458/21/00001");
  controller.replace(AppSettings{}.copyWith(
      {.mode = AppMode::comboSerial, .batchPrefix = "A", .batchStart = 7, .batchPadding = 2}));
  // Prefix A, start 7 and padding 2 give A07 in both payloads.
  EXPECT_EQ(preview()->text(),
            "(01)80614141123458(21)A07\nhttps://id.gs1.org/01/80614141123458/21/A07");
  controller.replace(AppSettings{}.copyWith(
      {.mode = AppMode::twoDSerial, .data = DataSourceInput{}.copyWith({.gtin = "1"})}));
  // A one-digit GTIN fails to resolve on a sheet too.
  EXPECT_TRUE(preview()->showsError());

  controller.replace(
      AppSettings{}.copyWith({.data = DataSourceInput{}.copyWith({.kind = DataSourceKind::nsn})}));
  // The NSN source with its default number shows that number alone.
  EXPECT_EQ(preview()->text(), "9515000036945");
}

TEST_F(InputsPanelTest, LotExpiryAndFurtherAisReachTheDataAndItsMessages) {
  // Lot, expiry and further AIs reach the data exactly as typed, the expiry through the
  // ExpiryField's entry.
  QTest::keyClicks(text(kLot), "B(7)");
  auto* expiry = control<ExpiryField>(kExpiry);
  ASSERT_NE(expiry, nullptr);
  QTest::keyClicks(expiry->entry(), "271231");
  QTest::keyClicks(text(kExtraAis), "(11)250101");
  EXPECT_EQ(settings().data.lot, "B(7)");
  EXPECT_EQ(settings().data.expiry, "271231");
  EXPECT_EQ(settings().data.extraAis, "(11)250101");
  // In the Digital Link, the lot goes into the path with its parentheses percent-encoded. The
  // expiry and then the further AIs go into the query.
  EXPECT_EQ(preview()->text(),
            "https://id.gs1.org/01/80614141123458/10/B%287%29/21/6789?17=271231&11=250101");

  change([](const AppSettings& s) {
    return s.copyWith({.data = s.data.copyWith({.sgtinFormat = SgtinFormat::elementString})});
  });
  // In the element string, the same data shows in the order 01, 17, 11, 10, 21.
  EXPECT_EQ(preview()->text(), "(01)80614141123458(17)271231(11)250101(10)B(7)(21)6789");

  // The window says what kelm says: GS1's rule, naming the AI.
  retype(expiry->entry(), "271301");
  // A month of 13 is refused with a message that names AI 17.
  EXPECT_TRUE(preview()->showsError());
  EXPECT_EQ(preview()->text(), "AI (17) expiry date: month 13 does not exist.");
  // gs1Date writes a date as YYMMDD.
  EXPECT_EQ(gs1Date(QDate(2027, 12, 31)), "271231");
}

}  // namespace
}  // namespace kelm
