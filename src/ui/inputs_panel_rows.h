// Which cards and rows of the inputs panel apply to a workspace: a pure function of the mode and
// the data source, so the panel and its tests read the same rules.
#pragma once

#include <string_view>

#include "models/app_settings.h"

namespace kelm {

struct InputsPanelRows {
  // Cards ("Workspace", "Data", "Symbology" and "Print" are always shown).
  bool labelLayoutCard = false;
  bool serializationCard = false;
  bool logoCard = false;

  // "Data" card.
  bool gtin = false;
  bool serial = false;
  bool gs1Attributes = false;  // lot, expiry and further AIs
  bool sgtinFormat = false;
  bool companyPrefixLength = false;  // and the SGTIN-96 filter value beside it
  bool resolver = false;  // the "Resolver" popup and the "Digital Link domain" row
  bool nsn = false;
  bool rawText = false;
  std::string_view rawTextCaption;

  // "Symbology" card.
  bool twoDSymbology = false;
  bool ecLevel = false;
  bool oneDSymbology = false;

  // "Serialization" card: the list file, or the running numbers' prefix, start, count and
  // zero-padding.
  bool serialList = false;
  bool runningNumbers = false;

  // "Label layout" card.
  bool arrangement = false;
  bool labelGap = false;
  bool labelPadding = false;

  // "Print" card.
  bool barHeight = false;

  bool operator==(const InputsPanelRows&) const = default;
};

InputsPanelRows inputsPanelRows(const AppSettings& settings);

}  // namespace kelm
