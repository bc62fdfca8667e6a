// The left sidebar of the window and the one place where the user edits the workspace. Every
// control hands the controller a function from the current settings to new ones; when the
// settings change, from here or elsewhere (a logo picked, a project opened), the panel brings
// its cards, rows and fields up to date in place, so the field being typed in keeps its cursor.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/app_settings.h"
#include "state/reactive.h"

namespace kelm {

class AppController;
class Dropdown;
class ExpiryField;
class FilePathField;
class LabeledField;
class NumberField;
class PlainTextField;
class ResolvedPreview;
class SectionCard;
struct InputsPanelRows;

// What the panel asks of the window around it; each may be left out.
struct InputsPanelHooks {
  // Says what an edit brought along besides itself (a start brought back, a format changed).
  std::function<void(const QString& note)> notify;
  // Asks for the serial list file: its path, or none when cancelled.
  std::function<std::optional<QString>()> chooseSerialList;
  // What the box under the data fields shows; when not given, firstItemResolution of a batch
  // built for the purpose (the window hands in the one it keeps).
  std::function<Resolution(const AppSettings&)> firstItem;
};

class InputsPanel : public QWidget {
 public:
  // The controller must outlive the panel.
  explicit InputsPanel(AppController& controller, InputsPanelHooks hooks = {},
                       QWidget* parent = nullptr);

 private:
  using Edit = std::function<AppSettings(const AppSettings&)>;
  template <class T>
  using Change = std::function<AppSettings(const AppSettings&, T)>;

  // Stores `fn`'s settings with whatever the edit brings along (edit_followups.h), as one step
  // of the history; keystrokes into the field named `group` follow on from each other.
  void updateSettings(const Edit& fn, std::string_view group = {});
  // Brings every card, row and field up to date with the current settings.
  void refresh();

  SectionCard* modeSection();
  SectionCard* dataSection();
  SectionCard* symbologySection();
  SectionCard* comboLayoutSection();
  SectionCard* batchSection();
  SectionCard* printSection();
  SectionCard* logoSection();

  // A popup over `items` (value and label, in menu order) that stores the chosen value.
  template <class E>
  Dropdown* dropdown(const std::vector<std::pair<E, QString>>& items, Change<E> change);
  Dropdown* ecDropdown();
  Dropdown* resolverDropdown();
  PlainTextField* text(const char* group, Change<std::string> change);
  NumberField* number(const char* group, Change<double> change, const QString& suffix = {});
  LabeledField* row(SectionCard* card, const QString& caption, QWidget* control);

  void refreshData(const AppSettings& s, const InputsPanelRows& rows);
  void refreshSymbology(const AppSettings& s, const InputsPanelRows& rows);
  void refreshComboLayout(const AppSettings& s, const InputsPanelRows& rows);
  void refreshBatch(const AppSettings& s, const InputsPanelRows& rows);
  void refreshPrint(const AppSettings& s, const InputsPanelRows& rows);
  void refreshLogo(const AppSettings& s, const InputsPanelRows& rows);

  AppController& controller_;
  InputsPanelHooks hooks_;
  reactive::Subscription subscription_;

  struct ModeCard {
    Dropdown* mode = nullptr;
  } modeCard_;
  struct DataCard {
    Dropdown* kind = nullptr;
    LabeledField* gtinRow = nullptr;
    PlainTextField* gtin = nullptr;
    LabeledField* serialRow = nullptr;
    PlainTextField* serial = nullptr;
    LabeledField* lotRow = nullptr;
    PlainTextField* lot = nullptr;
    LabeledField* expiryRow = nullptr;
    ExpiryField* expiry = nullptr;
    LabeledField* extraAisRow = nullptr;
    PlainTextField* extraAis = nullptr;
    LabeledField* sgtinFormatRow = nullptr;
    Dropdown* sgtinFormat = nullptr;
    LabeledField* companyPrefixLengthRow = nullptr;
    NumberField* companyPrefixLength = nullptr;
    LabeledField* epcFilterRow = nullptr;
    NumberField* epcFilter = nullptr;
    LabeledField* resolverRow = nullptr;
    Dropdown* resolver = nullptr;
    LabeledField* domainRow = nullptr;
    PlainTextField* domain = nullptr;
    LabeledField* nsnRow = nullptr;
    PlainTextField* nsn = nullptr;
    LabeledField* rawTextRow = nullptr;
    PlainTextField* rawText = nullptr;
    ResolvedPreview* preview = nullptr;
  } dataCard_;
  struct SymbologyCard {
    LabeledField* twoDRow = nullptr;
    Dropdown* twoD = nullptr;
    LabeledField* ecLevelRow = nullptr;
    Dropdown* ecLevel = nullptr;
    LabeledField* oneDRow = nullptr;
    Dropdown* oneD = nullptr;
  } symbologyCard_;
  struct ComboLayoutCard {
    SectionCard* card = nullptr;
    LabeledField* arrangementRow = nullptr;
    Dropdown* arrangement = nullptr;
    LabeledField* gapRow = nullptr;
    NumberField* gap = nullptr;
    LabeledField* paddingRow = nullptr;
    NumberField* padding = nullptr;
  } comboLayoutCard_;
  struct BatchCard {
    SectionCard* card = nullptr;
    Dropdown* source = nullptr;
    LabeledField* listRow = nullptr;
    FilePathField* list = nullptr;
    LabeledField* prefixRow = nullptr;
    PlainTextField* prefix = nullptr;
    LabeledField* startRow = nullptr;
    NumberField* start = nullptr;
    LabeledField* countRow = nullptr;
    NumberField* count = nullptr;
    LabeledField* paddingRow = nullptr;
    NumberField* padding = nullptr;
    Dropdown* pageFormat = nullptr;
    NumberField* columns = nullptr;
  } batchCard_;
  struct PrintCard {
    NumberField* dpi = nullptr;
    NumberField* xDimension = nullptr;
    LabeledField* barHeightRow = nullptr;
    NumberField* barHeight = nullptr;
  } printCard_;
  struct LogoCard {
    SectionCard* card = nullptr;
    NumberField* side = nullptr;
    NumberField* share = nullptr;
  } logoCard_;
};

}  // namespace kelm
