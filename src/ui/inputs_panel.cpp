/*
 * Builds a scrollable column of section cards whose form controls edit the application settings
 * held by an AppController, and keeps those controls in step with the stored state. Each control's
 * callback turns a typed or chosen value into an Edit, which copies the settings with one field
 * changed. updateSettings hands that Edit to the controller, lets followUps adjust the result, and
 * reports any follow-up note through the notify hook. The constructor builds all cards and fills
 * the card structs' widget pointers, then calls refresh once and subscribes it to controller
 * changes. refresh writes the stored values back into the controls and uses the InputsPanelRows
 * derived from the settings to show or hide rows and whole cards.
 */
#include "ui/inputs_panel.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "state/app_controller.h"
#include "state/derived_values.h"
#include "state/edit_followups.h"
#include "ui/dropdown.h"
#include "ui/entry_rules.h"
#include "ui/expiry_field.h"
#include "ui/file_path_field.h"
#include "ui/form_style.h"
#include "ui/inputs_panel_rows.h"
#include "ui/labeled_field.h"
#include "ui/logo_line.h"
#include "ui/number_field.h"
#include "ui/plain_text_field.h"
#include "ui/resolved_preview.h"
#include "ui/resolver_presets.h"
#include "ui/section_card.h"

namespace kelm {
namespace {

// The explicit size is passed, so the view needs no terminating null and the whole range is
// converted as UTF-8.
QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dropdown key of an enumeration value is its enumName; dropdown entries and the setValue
// calls in refresh both go through this function, so a chosen key and a stored value always
// compare equal.
template <class E>
QString keyOf(E value) {
  return qText(enumName(value));
}

// The entries of a popup over enumeration values, each under its display label.
template <class E>
std::vector<std::pair<E, QString>> labelled(std::span<const E> values) {
  std::vector<std::pair<E, QString>> items;
  for (E value : values)
    items.emplace_back(value, qText(label(value)));
  return items;
}

// The Data source popup offers only these three kinds, in this order.
constexpr std::array kDataSourceKinds{DataSourceKind::sgtin, DataSourceKind::nsn,
                                      DataSourceKind::rawText};
constexpr std::array kTwoDSymbologies{Symbology::qrCode, Symbology::dataMatrix};

// Every symbology from EnumValues<Symbology>::all for which is2D is false, kept in that order; the
// 1D popup is built from this list.
std::vector<Symbology> oneDSymbologies() {
  std::vector<Symbology> values;
  for (Symbology s : EnumValues<Symbology>::all) {
    if (!is2D(s)) values.push_back(s);
  }
  return values;
}

// A data-source edit: the settings with only one field of their data source changed.
AppSettings withData(const AppSettings& s, const DataSourceInput::Changes& changes) {
  return s.copyWith({.data = s.data.copyWith(changes)});
}

// setVisible is called only when the explicit hidden flag disagrees with the wanted state, so
// refreshes on each controller change leave correctly placed rows untouched.
void showRow(QWidget* row, bool shown) {
  if (row->isHidden() == shown) row->setVisible(shown);
}

}  // namespace

// The braced list is evaluated left to right, so the section builders run, and the cards appear,
// in exactly this order.
InputsPanel::InputsPanel(AppController& controller, InputsPanelHooks hooks, QWidget* parent)
    : QWidget(parent), controller_(controller), hooks_(std::move(hooks)) {
  auto* content = new QWidget;
  auto* cards = new QVBoxLayout(content);
  cards->setContentsMargins(12, 12, 12, 12);
  cards->setSpacing(12);
  for (SectionCard* card : {modeSection(), dataSection(), symbologySection(), comboLayoutSection(),
                            batchSection(), printSection(), logoSection()}) {
    cards->addWidget(card);
  }
  cards->addWidget(new LogoLine);
  cards->addStretch(1);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // With a resizable widget and no horizontal scroll bar, the content follows the viewport width,
  // so the cards narrow to fit instead of scrolling sideways.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  // The first refresh fills every control from the current state before any change arrives;
  // afterwards each controller notification repeats it.
  refresh();
  subscription_ = controller_.observe([this] { refresh(); });
}

// fn runs on the settings inside controller_.update. If followUps returns nothing, fn's result is
// stored unchanged; otherwise the follow-up's settings replace it, and its note is moved out
// through the reference capture. The note is shown only after update returns, and only when it is
// non-empty and a notify hook exists.
void InputsPanel::updateSettings(const Edit& fn, std::string_view group) {
  std::string note;
  controller_.update(
      [&](const AppSettings& s) {
        AppSettings next = fn(s);
        std::optional<FollowUp> followUp = followUps(next);
        if (!followUp) return next;
        note = std::move(followUp->note);
        return std::move(followUp->settings);
      },
      group);
  if (!note.empty() && hooks_.notify) hooks_.notify(QString::fromStdString(note));
}

// ---- controls ----

template <class E>
Dropdown* InputsPanel::dropdown(const std::vector<std::pair<E, QString>>& items, Change<E> change) {
  // Each entry's key is keyOf(value) and its text is the given label.
  std::vector<DropdownItem> entries;
  for (const auto& [value, text] : items)
    entries.push_back({keyOf(value), text});
  // The callback keeps its own copy of items and searches it linearly for the chosen key. A key
  // that matches no item changes nothing.
  return new Dropdown(entries, [this, items, change = std::move(change)](const QString& key) {
    for (const auto& item : items) {
      // A named copy: clang before 16 cannot capture a structured binding.
      const E value = item.first;
      if (keyOf(value) == key) {
        // No group name is passed here, unlike the text and number fields.
        updateSettings([&change, value](const AppSettings& s) { return change(s, value); });
        return;
      }
    }
  });
}

// The labels come from levelChoiceLabel instead of label, so labelled cannot be used here; the
// choices are all QrEcLevel values.
Dropdown* InputsPanel::ecDropdown() {
  std::vector<std::pair<QrEcLevel, QString>> items;
  for (QrEcLevel level : EnumValues<QrEcLevel>::all)
    items.emplace_back(level, qText(levelChoiceLabel(level)));
  return dropdown<QrEcLevel>(
      items, [](const AppSettings& s, QrEcLevel v) { return s.copyWith({.ecLevel = v}); });
}

// Each preset's key is its URL, so choosing a preset writes that URL directly as the Digital Link
// domain. The custom entry is appended after all presets.
Dropdown* InputsPanel::resolverDropdown() {
  std::vector<DropdownItem> entries;
  for (const ResolverPreset& preset : kResolverPresets)
    entries.push_back({qText(preset.url), qText(preset.label)});
  entries.push_back({qText(kCustomResolverKey), qText(kCustomResolverLabel)});
  return new Dropdown(entries, [this](const QString& key) {
    // "Custom…" stores nothing: the domain turns custom only by editing it.
    if (key == qText(kCustomResolverKey)) return;
    const std::string url = key.toStdString();
    updateSettings(
        [&url](const AppSettings& s) { return withData(s, {.digitalLinkDomain = url}); });
  });
}

// group is captured as a raw pointer, so it must outlive the field; every caller passes a string
// literal.
PlainTextField* InputsPanel::text(const char* group, Change<std::string> change) {
  return new PlainTextField({}, [this, group, change = std::move(change)](const QString& typed) {
    const std::string value = typed.toStdString();
    updateSettings([&change, &value](const AppSettings& s) { return change(s, value); }, group);
  });
}

// The 0.0 start value is only a placeholder until refresh writes the stored value.
NumberField* InputsPanel::number(const char* group, Change<double> change, const QString& suffix) {
  return new NumberField(
      0.0,
      [this, group, change = std::move(change)](double entered) {
        updateSettings([&change, entered](const AppSettings& s) { return change(s, entered); },
                       group);
      },
      suffix);
}

// The row is returned so that refresh can hide, show or relabel it later.
LabeledField* InputsPanel::row(SectionCard* card, const QString& caption, QWidget* control) {
  auto* field = new LabeledField(caption, control);
  card->addChild(field);
  return field;
}

// ---- cards ----

SectionCard* InputsPanel::modeSection() {
  auto* card = new SectionCard(QStringLiteral("Workspace"));
  modeCard_.mode =
      dropdown<AppMode>(labelled<AppMode>(EnumValues<AppMode>::all),
                        [](const AppSettings& s, AppMode v) { return s.copyWith({.mode = v}); });
  card->addChild(modeCard_.mode);
  return card;
}

// Rows are kept in the card struct only when refresh toggles them; the Data source row is never
// hidden, so its pointer is discarded.
SectionCard* InputsPanel::dataSection() {
  auto* card = new SectionCard(QStringLiteral("Data"));
  DataCard& d = dataCard_;
  d.kind = dropdown<DataSourceKind>(
      labelled<DataSourceKind>(kDataSourceKinds),
      [](const AppSettings& s, DataSourceKind v) { return withData(s, {.kind = v}); });
  row(card, QStringLiteral("Data source"), d.kind);

  d.gtin = text("data.gtin", [](const AppSettings& s, std::string v) { return withData(s, {.gtin = v}); });
  d.gtinRow = row(card, QStringLiteral("GTIN (8/12/13/14)"), d.gtin);
  d.serial = text("data.serial", [](const AppSettings& s, std::string v) { return withData(s, {.serial = v}); });
  d.serialRow = row(card, QStringLiteral("Serial"), d.serial);
  d.lot = text("data.lot", [](const AppSettings& s, std::string v) { return withData(s, {.lot = v}); });
  d.lot->setPlaceholderText(QStringLiteral("empty for none"));
  d.lotRow = row(card, QStringLiteral("Batch/lot (AI 10)"), d.lot);
  // Built like text(), but with an ExpiryField control; edits are grouped under "data.expiry".
  d.expiry = new ExpiryField([this](const QString& typed) {
    const std::string value = typed.toStdString();
    updateSettings([&value](const AppSettings& s) { return withData(s, {.expiry = value}); },
                   "data.expiry");
  });
  d.expiryRow = row(card, QStringLiteral("Expiry (AI 17)"), d.expiry);
  d.extraAis = text("data.extraAis", [](const AppSettings& s, std::string v) { return withData(s, {.extraAis = v}); });
  d.extraAis->setPlaceholderText(QStringLiteral("(11)250101(15)270131"));
  d.extraAisRow = row(card, QStringLiteral("Further AIs"), d.extraAis);
  d.sgtinFormat = dropdown<SgtinFormat>(
      labelled<SgtinFormat>(EnumValues<SgtinFormat>::all),
      [](const AppSettings& s, SgtinFormat v) { return withData(s, {.sgtinFormat = v}); });
  d.sgtinFormatRow = row(card, QStringLiteral("SGTIN format"), d.sgtinFormat);
  // Number fields deliver doubles; the entry:: helpers turn them into the stored field's type,
  // which refreshData casts back to double for display.
  d.companyPrefixLength = number("data.companyPrefixLength", [](const AppSettings& s, double v) {
    return withData(s, {.companyPrefixLength = entry::companyPrefixLength(v)});
  });
  d.companyPrefixLengthRow =
      row(card, QStringLiteral("Company prefix length"), d.companyPrefixLength);
  // The filter value an RFID encoder writes into the SGTIN-96 tag URI and its hex.
  d.epcFilter = number("data.epcFilter", [](const AppSettings& s, double v) {
    return withData(s, {.epcFilter = entry::epcFilter(v)});
  });
  d.epcFilterRow = row(card, QStringLiteral("EPC filter value"), d.epcFilter);
  // The resolver popup and the domain text field edit the same stored domain, and refreshData
  // keeps both in step with it.
  d.resolver = resolverDropdown();
  d.resolverRow = row(card, QStringLiteral("Resolver"), d.resolver);
  d.domain = text(
      "data.digitalLinkDomain", [](const AppSettings& s, std::string v) { return withData(s, {.digitalLinkDomain = v}); });
  d.domainRow = row(card, QStringLiteral("Digital Link domain"), d.domain);
  d.nsn = text("data.nsn", [](const AppSettings& s, std::string v) { return withData(s, {.nsn = v}); });
  d.nsnRow = row(card, QStringLiteral("NATO Stock Number"), d.nsn);
  d.rawText = text("data.rawText", [](const AppSettings& s, std::string v) { return withData(s, {.rawText = v}); });
  d.rawTextRow = row(card, QStringLiteral("Text"), d.rawText);
  // The preview is added without a LabeledField, so refreshData never hides it.
  d.preview = new ResolvedPreview;
  card->addChild(d.preview);
  return card;
}

SectionCard* InputsPanel::symbologySection() {
  auto* card = new SectionCard(QStringLiteral("Symbology"));
  SymbologyCard& c = symbologyCard_;
  c.twoD = dropdown<Symbology>(
      labelled<Symbology>(kTwoDSymbologies),
      [](const AppSettings& s, Symbology v) { return s.copyWith({.twoDSymbology = v}); });
  c.twoDRow = row(card, QStringLiteral("2D symbology"), c.twoD);
  c.ecLevel = ecDropdown();
  c.ecLevelRow = row(card, QStringLiteral("Error correction"), c.ecLevel);
  // labelled copies each value and label into the dropdown's items, so this local list need not
  // outlive the call.
  const std::vector<Symbology> oneD = oneDSymbologies();
  c.oneD = dropdown<Symbology>(labelled<Symbology>(oneD), [](const AppSettings& s, Symbology v) {
    return s.copyWith({.oneDSymbology = v});
  });
  c.oneDRow = row(card, QStringLiteral("1D symbology"), c.oneD);
  return card;
}

SectionCard* InputsPanel::comboLayoutSection() {
  ComboLayoutCard& c = comboLayoutCard_;
  // The card pointer is kept because refreshComboLayout hides the whole card as well as its
  // individual rows.
  c.card = new SectionCard(QStringLiteral("Label layout"));
  c.arrangement = dropdown<LabelArrangement>(
      labelled<LabelArrangement>(EnumValues<LabelArrangement>::all),
      [](const AppSettings& s, LabelArrangement v) { return s.copyWith({.arrangement = v}); });
  c.arrangementRow = row(c.card, QStringLiteral("Arrangement"), c.arrangement);
  c.gap = number("label.gap", [](const AppSettings& s, double v) { return s.copyWith({.labelGapMm = v}); });
  c.gapRow = row(c.card, QStringLiteral("Gap between 1D & 2D (mm)"), c.gap);
  c.padding =
      number("label.padding", [](const AppSettings& s, double v) { return s.copyWith({.labelPaddingMm = v}); });
  c.paddingRow = row(c.card, QStringLiteral("Outer padding (mm)"), c.padding);
  return c.card;
}

SectionCard* InputsPanel::batchSection() {
  BatchCard& c = batchCard_;
  c.card = new SectionCard(QStringLiteral("Serialization"));
  c.source = dropdown<SerialSource>(
      labelled<SerialSource>(EnumValues<SerialSource>::all),
      [](const AppSettings& s, SerialSource v) { return s.copyWith({.serialSource = v}); });
  row(c.card, QStringLiteral("Serials from"), c.source);
  // A path picked through the chooser is stored with an empty group name, while a typed path uses
  // "serialization.listPath". The chooser comes from the chooseSerialList hook when one is set;
  // otherwise an empty Choose is passed.
  c.list = new FilePathField(
      [this](const QString& path, bool chosen) {
        const std::string value = path.toStdString();
        updateSettings(
            [&value](const AppSettings& s) { return s.copyWith({.serialListPath = value}); },
            chosen ? "" : "serialization.listPath");
      },
      hooks_.chooseSerialList ? FilePathField::Choose(hooks_.chooseSerialList)
                              : FilePathField::Choose());
  c.listRow = row(c.card, QStringLiteral("Serial list file (CSV or text)"), c.list);
  c.prefix = text("serialization.prefix",
                  [](const AppSettings& s, std::string v) { return s.copyWith({.batchPrefix = v}); });
  c.prefixRow = row(c.card, QStringLiteral("Serial prefix (printed normal)"), c.prefix);
  // Unlike number(), this field starts at 1 and reports a std::int64_t, so batchStart never passes
  // through a double; refreshBatch writes it back with setWholeValue.
  c.start = new NumberField(std::int64_t{1}, [this](std::int64_t entered) {
    updateSettings([entered](const AppSettings& s) { return s.copyWith({.batchStart = entered}); },
                   "serialization.start");
  });
  c.startRow = row(c.card, QStringLiteral("Start number (printed bold)"), c.start);
  c.count = number("serialization.count", [](const AppSettings& s, double v) {
    return s.copyWith({.batchCount = entry::batchCount(v)});
  });
  c.countRow = row(c.card, QStringLiteral("Count"), c.count);
  c.padding = number("serialization.padding", [](const AppSettings& s, double v) {
    return s.copyWith({.batchPadding = entry::batchPadding(v)});
  });
  c.paddingRow = row(c.card, QStringLiteral("Zero-pad digits"), c.padding);
  // The page size and columns rows are not stored: they are visible whenever the serialization
  // card is.
  c.pageFormat = dropdown<PageFormat>(
      labelled<PageFormat>(EnumValues<PageFormat>::all),
      [](const AppSettings& s, PageFormat v) { return s.copyWith({.pageFormat = v}); });
  row(c.card, QStringLiteral("Page size"), c.pageFormat);
  c.columns = number("serialization.columns", [](const AppSettings& s, double v) {
    return s.copyWith({.batchColumns = entry::batchColumns(v)});
  });
  row(c.card, QStringLiteral("Columns (0 = auto-fit)"), c.columns);
  return c.card;
}

// Only the bar height row is ever toggled, so the card itself and the other rows are not kept.
SectionCard* InputsPanel::printSection() {
  auto* card = new SectionCard(QStringLiteral("Print"));
  PrintCard& c = printCard_;
  c.dpi = number("print.dpi", [](const AppSettings& s, double v) { return s.copyWith({.dpi = v}); },
                 QStringLiteral("DPI"));
  row(card, QStringLiteral("Resolution"), c.dpi);
  c.xDimension =
      number("print.xDimension", [](const AppSettings& s, double v) { return s.copyWith({.xDimensionMm = v}); },
             QStringLiteral("mm"));
  row(card, QStringLiteral("X-dimension (module / narrow bar)"), c.xDimension);
  c.barHeight =
      number("print.barHeight", [](const AppSettings& s, double v) { return s.copyWith({.barHeightMm = v}); },
             QStringLiteral("mm"));
  c.barHeightRow = row(card, QStringLiteral("Bar height"), c.barHeight);
  return card;
}

SectionCard* InputsPanel::logoSection() {
  LogoCard& c = logoCard_;
  c.card = new SectionCard(QStringLiteral("Logo dead-space"));
  c.side = number("logo.side", [](const AppSettings& s, double v) { return s.copyWith({.logoSideMm = v}); },
                  QStringLiteral("mm"));
  row(c.card, QStringLiteral("Logo size (square side)"), c.side);
  // The field is edited in percent. entry::logoEcBudget turns the entry into the stored budget,
  // and refreshLogo turns it back with entry::logoEcSharePercent.
  c.share = number("logo.share", [](const AppSettings& s,
                      double v) { return s.copyWith({.logoEcBudget = entry::logoEcBudget(v)}); },
                   QStringLiteral("%"));
  row(c.card, QStringLiteral("Logo may use this share of EC capacity"), c.share);
  auto* help = new QLabel(QStringLiteral(
      "Lower = smaller, safer logo (more error-correction kept in reserve). Higher = larger "
      "logo, less tolerant of print defects/damage."));
  form_style::makeSecondaryCaption(help);
  c.card->addChild(help);
  return c.card;
}

// ---- bringing the controls up to date ----

void InputsPanel::refresh() {
  // The state is read once and the row visibility is derived from it once, so every section
  // refresher sees the same snapshot.
  const AppSettings& s = controller_.state();
  const InputsPanelRows rows = inputsPanelRows(s);
  modeCard_.mode->setValue(keyOf(s.mode));
  refreshData(s, rows);
  refreshSymbology(s, rows);
  refreshComboLayout(s, rows);
  refreshBatch(s, rows);
  refreshPrint(s, rows);
  refreshLogo(s, rows);
}

void InputsPanel::refreshData(const AppSettings& s, const InputsPanelRows& rows) {
  const DataSourceInput& data = s.data;
  DataCard& d = dataCard_;
  d.kind->setValue(keyOf(data.kind));
  d.gtin->setValue(QString::fromStdString(data.gtin));
  d.serial->setValue(QString::fromStdString(data.serial));
  d.lot->setValue(QString::fromStdString(data.lot));
  d.expiry->setValue(QString::fromStdString(data.expiry));
  d.extraAis->setValue(QString::fromStdString(data.extraAis));
  d.sgtinFormat->setValue(keyOf(data.sgtinFormat));
  d.companyPrefixLength->setValue(static_cast<double>(data.companyPrefixLength));
  d.epcFilter->setValue(static_cast<double>(data.epcFilter));
  // resolverPreset maps the stored domain to a dropdown key, so the popup follows changes made in
  // the domain text field.
  d.resolver->setValue(QString::fromStdString(resolverPreset(data.digitalLinkDomain)));
  d.domain->setValue(QString::fromStdString(data.digitalLinkDomain));
  d.nsn->setValue(QString::fromStdString(data.nsn));
  d.rawText->setValue(QString::fromStdString(data.rawText));
  // The caption of the text row changes with the derived rows rather than staying fixed.
  d.rawTextRow->setLabel(qText(rows.rawTextCaption));
  // Resolved as stored, including fields this workspace hides; on a sheet, its first item.
  d.preview->setResolution(hooks_.firstItem ? hooks_.firstItem(s)
                                            : firstItemResolution(s, buildBatchFor(s)));

  // Several rows share one flag: lot, expiry and further AIs follow gs1Attributes, the EPC filter
  // follows companyPrefixLength, and the domain follows resolver.
  showRow(d.gtinRow, rows.gtin);
  showRow(d.serialRow, rows.serial);
  showRow(d.lotRow, rows.gs1Attributes);
  showRow(d.expiryRow, rows.gs1Attributes);
  showRow(d.extraAisRow, rows.gs1Attributes);
  showRow(d.sgtinFormatRow, rows.sgtinFormat);
  showRow(d.companyPrefixLengthRow, rows.companyPrefixLength);
  showRow(d.epcFilterRow, rows.companyPrefixLength);
  showRow(d.resolverRow, rows.resolver);
  showRow(d.domainRow, rows.resolver);
  showRow(d.nsnRow, rows.nsn);
  showRow(d.rawTextRow, rows.rawText);
}

void InputsPanel::refreshSymbology(const AppSettings& s, const InputsPanelRows& rows) {
  SymbologyCard& c = symbologyCard_;
  c.twoD->setValue(keyOf(s.twoDSymbology));
  c.ecLevel->setValue(keyOf(s.ecLevel));
  c.oneD->setValue(keyOf(s.oneDSymbology));
  showRow(c.twoDRow, rows.twoDSymbology);
  showRow(c.ecLevelRow, rows.ecLevel);
  showRow(c.oneDRow, rows.oneDSymbology);
}

void InputsPanel::refreshComboLayout(const AppSettings& s, const InputsPanelRows& rows) {
  ComboLayoutCard& c = comboLayoutCard_;
  c.arrangement->setValue(keyOf(s.arrangement));
  c.gap->setValue(s.labelGapMm);
  c.padding->setValue(s.labelPaddingMm);
  // The whole card is hidden by its own flag, independently of the three row flags inside it.
  showRow(c.card, rows.labelLayoutCard);
  showRow(c.arrangementRow, rows.arrangement);
  showRow(c.gapRow, rows.labelGap);
  showRow(c.paddingRow, rows.labelPadding);
}

void InputsPanel::refreshBatch(const AppSettings& s, const InputsPanelRows& rows) {
  BatchCard& c = batchCard_;
  c.source->setValue(keyOf(s.serialSource));
  c.list->setValue(QString::fromStdString(s.serialListPath));
  c.prefix->setValue(QString::fromStdString(s.batchPrefix));
  c.start->setWholeValue(s.batchStart);
  c.count->setValue(static_cast<double>(s.batchCount));
  c.padding->setValue(static_cast<double>(s.batchPadding));
  c.pageFormat->setValue(keyOf(s.pageFormat));
  c.columns->setValue(static_cast<double>(s.batchColumns));
  // The card's flag and the serial list flag are separate, so the list row can be hidden inside a
  // visible card.
  showRow(c.card, rows.serializationCard);
  showRow(c.listRow, rows.serialList);
  // The four running-number rows (prefix, start, count, zero padding) are shown or hidden
  // together.
  for (LabeledField* sequenceRow : {c.prefixRow, c.startRow, c.countRow, c.paddingRow})
    showRow(sequenceRow, rows.runningNumbers);
}

void InputsPanel::refreshPrint(const AppSettings& s, const InputsPanelRows& rows) {
  PrintCard& c = printCard_;
  c.dpi->setValue(s.dpi);
  c.xDimension->setValue(s.xDimensionMm);
  c.barHeight->setValue(s.barHeightMm);
  // Resolution and X-dimension stay visible whatever the settings.
  showRow(c.barHeightRow, rows.barHeight);
}

void InputsPanel::refreshLogo(const AppSettings& s, const InputsPanelRows& rows) {
  LogoCard& c = logoCard_;
  c.side->setValue(s.logoSideMm);
  // The stored budget is shown through entry::logoEcSharePercent, the reverse of the conversion
  // made on entry.
  c.share->setValue(entry::logoEcSharePercent(s.logoEcBudget));
  // Only the whole logo card is toggled; its rows and help text are never hidden individually.
  showRow(c.card, rows.logoCard);
}

}  // namespace kelm
