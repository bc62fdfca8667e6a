// The closed enumerations of the workspace, each value with its display label and predicates.
// Value names (enumName) are also the form in which project files store them.
#pragma once

#include <array>
#include <string_view>

namespace kelm {

enum class AppMode { oneD, oneDSerial, twoD, twoDSerial, combo, comboSerial };
enum class Symbology { qrCode, dataMatrix, gs1_128, code128, code39, ean13, upcA };
enum class QrEcLevel { low, medium, quartile, high };
enum class LabelArrangement { stacked, sideBySide };
enum class PageFormat { a4, letter };
// Where a serialized run's serials come from: the running numbers, or a list file.
enum class SerialSource { sequence, list };
// How a ZPL label draws: one graphic field of the exported raster, or the printer's own barcode
// commands and fonts.
enum class ZplMode { graphic, native };
// Where a run of running numbers starts: at its own start, or after the last number the serial
// register issued for its GTIN (serialization.continue=true).
enum class SequenceStart { fromStart, afterRegister };
enum class DataSourceKind { rawText, sgtin, nsn };
// What a label printer is told of its media (^MT, ^MN); `printer` sends no command and leaves the
// printer's own setting.
enum class MediaType { printer, thermalTransfer, directThermal };
enum class MediaTracking { printer, gap, mark, continuous };
enum class SgtinFormat { elementString, digitalLink, epcTagUri };

// Every value of each enumeration, in declaration order.
template <class E>
struct EnumValues;
template <>
struct EnumValues<AppMode> {
  static constexpr std::array all{AppMode::oneD,       AppMode::oneDSerial, AppMode::twoD,
                                  AppMode::twoDSerial, AppMode::combo,      AppMode::comboSerial};
};
template <>
struct EnumValues<Symbology> {
  static constexpr std::array all{Symbology::qrCode,  Symbology::dataMatrix, Symbology::gs1_128,
                                  Symbology::code128, Symbology::code39,     Symbology::ean13,
                                  Symbology::upcA};
};
template <>
struct EnumValues<QrEcLevel> {
  static constexpr std::array all{QrEcLevel::low, QrEcLevel::medium, QrEcLevel::quartile,
                                  QrEcLevel::high};
};
template <>
struct EnumValues<LabelArrangement> {
  static constexpr std::array all{LabelArrangement::stacked, LabelArrangement::sideBySide};
};
template <>
struct EnumValues<PageFormat> {
  static constexpr std::array all{PageFormat::a4, PageFormat::letter};
};
template <>
struct EnumValues<SerialSource> {
  static constexpr std::array all{SerialSource::sequence, SerialSource::list};
};
template <>
struct EnumValues<ZplMode> {
  static constexpr std::array all{ZplMode::graphic, ZplMode::native};
};
template <>
struct EnumValues<SequenceStart> {
  static constexpr std::array all{SequenceStart::fromStart, SequenceStart::afterRegister};
};
template <>
struct EnumValues<MediaType> {
  static constexpr std::array all{MediaType::printer, MediaType::thermalTransfer,
                                  MediaType::directThermal};
};
template <>
struct EnumValues<MediaTracking> {
  static constexpr std::array all{MediaTracking::printer, MediaTracking::gap, MediaTracking::mark,
                                  MediaTracking::continuous};
};
template <>
struct EnumValues<DataSourceKind> {
  static constexpr std::array all{DataSourceKind::rawText, DataSourceKind::sgtin,
                                  DataSourceKind::nsn};
};
template <>
struct EnumValues<SgtinFormat> {
  static constexpr std::array all{SgtinFormat::elementString, SgtinFormat::digitalLink,
                                  SgtinFormat::epcTagUri};
};

// Stable identifiers ("twoD", "gs1_128", ...).
std::string_view enumName(AppMode v);
std::string_view enumName(Symbology v);
std::string_view enumName(QrEcLevel v);
std::string_view enumName(LabelArrangement v);
std::string_view enumName(PageFormat v);
std::string_view enumName(SerialSource v);
std::string_view enumName(ZplMode v);
std::string_view enumName(SequenceStart v);
std::string_view enumName(DataSourceKind v);
std::string_view enumName(MediaType v);
std::string_view enumName(MediaTracking v);
std::string_view enumName(SgtinFormat v);

// Texts the user sees.
std::string_view label(AppMode v);
std::string_view label(Symbology v);
std::string_view label(QrEcLevel v);
std::string_view label(LabelArrangement v);
std::string_view label(PageFormat v);
std::string_view label(SerialSource v);
std::string_view label(ZplMode v);
std::string_view label(SequenceStart v);
std::string_view label(DataSourceKind v);
std::string_view label(MediaType v);
std::string_view label(MediaTracking v);
std::string_view label(SgtinFormat v);

bool hasOneD(AppMode m);
bool hasTwoD(AppMode m);
bool isSerial(AppMode m);
bool isCombo(AppMode m);

bool is2D(Symbology s);
// GS1 QR Code, GS1 DataMatrix and GS1-128 carry GS1 element strings as GS1 data (FNC1 first).
bool carriesGs1(Symbology s);
int quietZoneModules(Symbology s);

// Nominal fraction of the symbol that the level restores.
double recovery(QrEcLevel l);
// Column of the QR capacity table (declaration order).
int levelIndex(QrEcLevel l);
// "L · 7%" — how a level is offered to the user.
std::string_view levelChoiceLabel(QrEcLevel l);

double pageWidthMm(PageFormat p);
double pageHeightMm(PageFormat p);

}  // namespace kelm
