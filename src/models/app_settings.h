// Everything the user can edit in the workspace, as one immutable value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/data_source.h"
#include "models/encode_config.h"
#include "models/symbology.h"

namespace kelm {

struct AppSettings {
  AppMode mode = AppMode::twoD;
  Symbology oneDSymbology = Symbology::gs1_128;
  Symbology twoDSymbology = Symbology::qrCode;
  DataSourceInput data;
  QrEcLevel ecLevel = QrEcLevel::medium;
  double dpi = 300.0;
  double xDimensionMm = 0.5;
  double barHeightMm = 15.0;
  double logoSideMm = 0.0;
  double logoEcBudget = 0.5;
  std::optional<std::string> logoImagePath;
  LabelArrangement arrangement = LabelArrangement::stacked;
  double labelGapMm = 3.0;
  double labelPaddingMm = 2.0;
  std::string batchPrefix;
  std::int64_t batchStart = 1;
  std::int64_t batchCount = 24;
  std::int64_t batchPadding = 5;
  std::int64_t batchColumns = 0;
  PageFormat pageFormat = PageFormat::a4;
  SerialSource serialSource = SerialSource::sequence;
  // The list file of a run whose source is the list; empty names none.
  std::string serialListPath;
  // How a ZPL export draws the label.
  ZplMode zplMode = ZplMode::graphic;
  // The serial register that records what exports and prints issue: empty for none, "default"
  // for the one in the user's data folder, a file, or a postgresql:// connection URI.
  std::string registerLocation;
  // A run of running numbers starts after the last number the register issued for its GTIN.
  SequenceStart sequenceStart = SequenceStart::fromStart;
  // Where commissioning events happen, as SGLN pure-identity URIs (urn:epc:id:sgln:…); empty
  // leaves them out of the EPCIS document.
  std::string epcisReadPoint;
  std::string epcisBizLocation;
  // The print job: how many copies of the whole job, and its title in the printer's queue (empty:
  // "Kelm label").
  std::int64_t jobCopies = 1;
  std::string jobTitle;
  // A label printer's settings, written into the ZPL; 0 and `printer` leave the printer's own.
  // Darkness is ^MD's adjustment (-30 to 30), speed ^PR's inches a second (1 to 14), quantity
  // ^PQ's labels printed of each label (1 to 99,999,999).
  std::int64_t darkness = 0;
  std::int64_t printSpeed = 0;
  MediaType mediaType = MediaType::printer;
  MediaTracking mediaTracking = MediaTracking::printer;
  std::int64_t labelQuantity = 1;

  // Fields to change; an absent one keeps its value. `logoImagePath` is the one field that can
  // be cleared: give it as an empty inner optional (see kClearPath).
  struct Changes {
    std::optional<AppMode> mode;
    std::optional<Symbology> oneDSymbology;
    std::optional<Symbology> twoDSymbology;
    std::optional<DataSourceInput> data;
    std::optional<QrEcLevel> ecLevel;
    std::optional<double> dpi;
    std::optional<double> xDimensionMm;
    std::optional<double> barHeightMm;
    std::optional<double> logoSideMm;
    std::optional<double> logoEcBudget;
    std::optional<std::optional<std::string>> logoImagePath;
    std::optional<LabelArrangement> arrangement;
    std::optional<double> labelGapMm;
    std::optional<double> labelPaddingMm;
    std::optional<std::string> batchPrefix;
    std::optional<std::int64_t> batchStart;
    std::optional<std::int64_t> batchCount;
    std::optional<std::int64_t> batchPadding;
    std::optional<std::int64_t> batchColumns;
    std::optional<PageFormat> pageFormat;
    std::optional<SerialSource> serialSource;
    std::optional<std::string> serialListPath;
    std::optional<ZplMode> zplMode;
    std::optional<std::int64_t> jobCopies;
    std::optional<std::string> jobTitle;
    std::optional<std::int64_t> darkness;
    std::optional<std::int64_t> printSpeed;
    std::optional<MediaType> mediaType;
    std::optional<MediaTracking> mediaTracking;
    std::optional<std::int64_t> labelQuantity;
  };
  static inline const std::optional<std::string> kClearPath{};

  AppSettings copyWith(const Changes& changes) const;

  // The 2D symbology in modes that have a 2D symbol, otherwise the 1D one.
  Symbology activeSymbology() const;
  // The data source's payload, or none when it reports an error.
  std::optional<std::string> resolved() const;
  // The single code of the workspace; an empty payload when the data source has none.
  EncodeConfig singleConfig() const;

  bool operator==(const AppSettings&) const = default;
};

}  // namespace kelm
