#include "ui/inputs_panel_rows.h"

namespace kelm {

InputsPanelRows inputsPanelRows(const AppSettings& settings) {
  const AppMode mode = settings.mode;
  const DataSourceInput& data = settings.data;
  const bool sgtin = data.kind == DataSourceKind::sgtin;

  InputsPanelRows rows;
  rows.labelLayoutCard = isCombo(mode);
  rows.serializationCard = isSerial(mode);
  rows.logoCard = hasTwoD(mode);

  rows.gtin = sgtin;
  // Serialized sheets generate the serials; combined labels fix the syntaxes of both symbols.
  rows.serial = sgtin && !isSerial(mode);
  // A sheet keeps the lot, expiry and further AIs on every item; only the serial runs.
  rows.gs1Attributes = sgtin;
  rows.sgtinFormat = sgtin && !isCombo(mode);
  rows.companyPrefixLength = sgtin && !isCombo(mode) && data.sgtinFormat == SgtinFormat::epcTagUri;
  rows.resolver = sgtin && (isCombo(mode) || data.sgtinFormat == SgtinFormat::digitalLink);
  rows.nsn = data.kind == DataSourceKind::nsn;
  rows.rawText = data.kind == DataSourceKind::rawText;
  rows.rawTextCaption = isSerial(mode) ? "Text (serial appended)" : "Text";

  rows.serialList = isSerial(mode) && settings.serialSource == SerialSource::list;
  rows.runningNumbers = isSerial(mode) && settings.serialSource == SerialSource::sequence;

  rows.twoDSymbology = hasTwoD(mode);
  rows.ecLevel = hasTwoD(mode) && settings.twoDSymbology == Symbology::qrCode;
  rows.oneDSymbology = hasOneD(mode);

  rows.arrangement = mode == AppMode::combo;
  rows.labelGap = isCombo(mode);
  rows.labelPadding = mode == AppMode::combo;

  rows.barHeight = hasOneD(mode);
  return rows;
}

}  // namespace kelm
