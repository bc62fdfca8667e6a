/*
 * Maps each workspace enumeration to its stored name and its display label, and answers what the
 * rest of the program asks of a mode, symbology, error-correction level or page format. Each
 * switch lists every enumerator. A value outside them reaches a fallback after the switch, which
 * is an empty string for most. Two-valued enumerations use one comparison, so any value but the
 * first takes the second's text. The parts a mode has come from hasOneD and hasTwoD, and isCombo
 * is their conjunction.
 */
#include "models/symbology.h"

namespace kelm {

std::string_view enumName(AppMode v) {
  switch (v) {
    case AppMode::oneD:
      return "oneD";
    case AppMode::oneDSerial:
      return "oneDSerial";
    case AppMode::twoD:
      return "twoD";
    case AppMode::twoDSerial:
      return "twoDSerial";
    case AppMode::combo:
      return "combo";
    case AppMode::comboSerial:
      return "comboSerial";
  }
  // Reached only by a value outside the enumerators, such as an integer cast to AppMode; its name
  // is then empty.
  return "";
}

std::string_view enumName(Symbology v) {
  switch (v) {
    case Symbology::qrCode:
      return "qrCode";
    case Symbology::dataMatrix:
      return "dataMatrix";
    case Symbology::gs1_128:
      return "gs1_128";
    case Symbology::code128:
      return "code128";
    case Symbology::code39:
      return "code39";
    case Symbology::ean13:
      return "ean13";
    case Symbology::upcA:
      return "upcA";
  }
  return "";
}

std::string_view enumName(QrEcLevel v) {
  switch (v) {
    case QrEcLevel::low:
      return "low";
    case QrEcLevel::medium:
      return "medium";
    case QrEcLevel::quartile:
      return "quartile";
    case QrEcLevel::high:
      return "high";
  }
  return "";
}

std::string_view enumName(LabelArrangement v) {
  // Any value other than stacked reads as sideBySide.
  return v == LabelArrangement::stacked ? "stacked" : "sideBySide";
}

std::string_view enumName(PageFormat v) {
  return v == PageFormat::a4 ? "a4" : "letter";
}

std::string_view enumName(SerialSource v) {
  return v == SerialSource::sequence ? "sequence" : "list";
}

std::string_view enumName(ZplMode v) {
  return v == ZplMode::graphic ? "graphic" : "native";
}

// Stored as the boolean it reads as: serialization.continue=true.
std::string_view enumName(SequenceStart v) {
  // fromStart is written as "false" and every other value as "true", not as the enumerator's own
  // name.
  return v == SequenceStart::fromStart ? "false" : "true";
}

std::string_view enumName(MediaType v) {
  switch (v) {
    case MediaType::thermalTransfer:
      return "thermalTransfer";
    case MediaType::directThermal:
      return "directThermal";
    case MediaType::printer:
      // printer breaks out to share the return below, which also answers any value outside the
      // enumerators, so every MediaType gets a name.
      break;
  }
  return "printer";
}

std::string_view enumName(MediaTracking v) {
  switch (v) {
    case MediaTracking::gap:
      return "gap";
    case MediaTracking::mark:
      return "mark";
    case MediaTracking::continuous:
      return "continuous";
    case MediaTracking::printer:
      // As with MediaType, printer and any unknown value share the one fallback name.
      break;
  }
  return "printer";
}

std::string_view enumName(DataSourceKind v) {
  switch (v) {
    case DataSourceKind::rawText:
      return "rawText";
    case DataSourceKind::sgtin:
      return "sgtin";
    case DataSourceKind::nsn:
      return "nsn";
  }
  return "";
}

std::string_view enumName(SgtinFormat v) {
  switch (v) {
    case SgtinFormat::elementString:
      return "elementString";
    case SgtinFormat::digitalLink:
      return "digitalLink";
    case SgtinFormat::epcTagUri:
      return "epcTagUri";
  }
  return "";
}

std::string_view label(AppMode v) {
  switch (v) {
    case AppMode::oneD:
      return "1D";
    case AppMode::oneDSerial:
      return "1D — Serialized sheet";
    case AppMode::twoD:
      return "2D";
    case AppMode::twoDSerial:
      return "2D — Serialized sheet";
    case AppMode::combo:
      return "1D + 2D label";
    case AppMode::comboSerial:
      return "1D + 2D — Serialized sheet";
  }
  return "";
}

std::string_view label(Symbology v) {
  switch (v) {
    case Symbology::qrCode:
      return "QR Code";
    case Symbology::dataMatrix:
      return "Data Matrix";
    case Symbology::gs1_128:
      return "GS1-128";
    case Symbology::code128:
      return "Code 128";
    case Symbology::code39:
      return "Code 39";
    case Symbology::ean13:
      return "EAN-13";
    case Symbology::upcA:
      return "UPC-A";
  }
  return "";
}

std::string_view label(QrEcLevel v) {
  switch (v) {
    case QrEcLevel::low:
      return "L";
    case QrEcLevel::medium:
      return "M";
    case QrEcLevel::quartile:
      return "Q";
    case QrEcLevel::high:
      return "H";
  }
  return "";
}

std::string_view label(LabelArrangement v) {
  return v == LabelArrangement::stacked ? "Stacked" : "Side by side";
}

std::string_view label(PageFormat v) {
  return v == PageFormat::a4 ? "A4" : "US Letter";
}

std::string_view label(SerialSource v) {
  return v == SerialSource::sequence ? "Running numbers" : "Serial list";
}

std::string_view label(ZplMode v) {
  return v == ZplMode::graphic ? "Graphic field" : "Printer barcodes";
}

std::string_view label(SequenceStart v) {
  return v == SequenceStart::fromStart ? "From the start number" : "After the last issued";
}

std::string_view label(MediaType v) {
  switch (v) {
    case MediaType::thermalTransfer:
      return "Thermal transfer (ribbon)";
    case MediaType::directThermal:
      return "Direct thermal";
    case MediaType::printer:
      break;
  }
  // The printer setting and any value outside the enumerators share this label, in the same way as
  // enumName.
  return "As the printer is set";
}

std::string_view label(MediaTracking v) {
  switch (v) {
    case MediaTracking::gap:
      return "Gap (web) between labels";
    case MediaTracking::mark:
      return "Black mark";
    case MediaTracking::continuous:
      return "Continuous";
    case MediaTracking::printer:
      break;
  }
  return "As the printer is set";
}

std::string_view label(DataSourceKind v) {
  switch (v) {
    case DataSourceKind::rawText:
      return "Free text";
    case DataSourceKind::sgtin:
      return "SGTIN";
    case DataSourceKind::nsn:
      return "NATO Stock Number";
  }
  return "";
}

std::string_view label(SgtinFormat v) {
  switch (v) {
    case SgtinFormat::elementString:
      return "GS1 element string";
    case SgtinFormat::digitalLink:
      return "GS1 Digital Link";
    case SgtinFormat::epcTagUri:
      return "EPC pure-identity URI";
  }
  return "";
}

bool hasOneD(AppMode m) {
  return m == AppMode::oneD || m == AppMode::oneDSerial || m == AppMode::combo ||
         m == AppMode::comboSerial;
}

bool hasTwoD(AppMode m) {
  return m == AppMode::twoD || m == AppMode::twoDSerial || m == AppMode::combo ||
         m == AppMode::comboSerial;
}

bool isSerial(AppMode m) {
  return m == AppMode::oneDSerial || m == AppMode::twoDSerial || m == AppMode::comboSerial;
}

bool isCombo(AppMode m) {
  // True only for combo and comboSerial, the two modes that both hasOneD and hasTwoD list.
  return hasOneD(m) && hasTwoD(m);
}

bool carriesGs1(Symbology s) {
  // Only these three return true; Code 128, Code 39, EAN-13 and UPC-A return false.
  return s == Symbology::qrCode || s == Symbology::dataMatrix || s == Symbology::gs1_128;
}

bool is2D(Symbology s) {
  return s == Symbology::qrCode || s == Symbology::dataMatrix;
}

int quietZoneModules(Symbology s) {
  switch (s) {
    case Symbology::qrCode:
      return 4;
    case Symbology::dataMatrix:
      return 1;
    case Symbology::ean13:
      return 11;
    case Symbology::upcA:
      return 9;
    case Symbology::gs1_128:
    case Symbology::code128:
    case Symbology::code39:
      return 10;
  }
  // A value outside the enumerators gets the 10 modules of the linear codes listed just above.
  return 10;
}

double recovery(QrEcLevel l) {
  switch (l) {
    case QrEcLevel::low:
      return 0.07;
    case QrEcLevel::medium:
      return 0.15;
    case QrEcLevel::quartile:
      return 0.25;
    case QrEcLevel::high:
      return 0.30;
  }
  // A value outside the enumerators reads as medium's 0.15.
  return 0.15;
}

int levelIndex(QrEcLevel l) {
  // The enumerators carry no explicit values, so low to high cast to 0 to 3; reordering QrEcLevel
  // would shift which capacity-table column each level reads.
  return static_cast<int>(l);
}

std::string_view levelChoiceLabel(QrEcLevel l) {
  // These texts are literals, not built from recovery(), so changing a fraction there leaves the
  // offered percentages as they are.
  switch (l) {
    case QrEcLevel::low:
      return "L · 7%";
    case QrEcLevel::medium:
      return "M · 15%";
    case QrEcLevel::quartile:
      return "Q · 25%";
    case QrEcLevel::high:
      return "H · 30%";
  }
  return "";
}

double pageWidthMm(PageFormat p) {
  // US Letter is 8.5 × 11 in, and × 25.4 gives 215.9 × 279.4 mm; any PageFormat other than a4
  // takes the Letter size.
  return p == PageFormat::a4 ? 210.0 : 215.9;
}
double pageHeightMm(PageFormat p) {
  return p == PageFormat::a4 ? 297.0 : 279.4;
}

}  // namespace kelm
