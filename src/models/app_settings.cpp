/*
 * Derives settings from an AppSettings value: copyWith builds an edited copy, and singleConfig
 * turns the data source's resolution and the active symbology into the single code's encoder
 * configuration.
 */
#include "models/app_settings.h"

namespace kelm {

AppSettings AppSettings::copyWith(const Changes& c) const {
  // Starting from a full copy means a field with no member in Changes, such as registerLocation,
  // sequenceStart and the EPCIS locations, always keeps its value here.
  AppSettings next = *this;
  if (c.mode) next.mode = *c.mode;
  if (c.oneDSymbology) next.oneDSymbology = *c.oneDSymbology;
  if (c.twoDSymbology) next.twoDSymbology = *c.twoDSymbology;
  if (c.data) next.data = *c.data;
  if (c.ecLevel) next.ecLevel = *c.ecLevel;
  if (c.dpi) next.dpi = *c.dpi;
  if (c.xDimensionMm) next.xDimensionMm = *c.xDimensionMm;
  if (c.barHeightMm) next.barHeightMm = *c.barHeightMm;
  if (c.logoSideMm) next.logoSideMm = *c.logoSideMm;
  if (c.logoEcBudget) next.logoEcBudget = *c.logoEcBudget;
  // The outer optional says whether to change the path; an empty inner one, as kClearPath, clears
  // it.
  if (c.logoImagePath) next.logoImagePath = *c.logoImagePath;
  if (c.arrangement) next.arrangement = *c.arrangement;
  if (c.labelGapMm) next.labelGapMm = *c.labelGapMm;
  if (c.labelPaddingMm) next.labelPaddingMm = *c.labelPaddingMm;
  if (c.batchPrefix) next.batchPrefix = *c.batchPrefix;
  if (c.batchStart) next.batchStart = *c.batchStart;
  if (c.batchCount) next.batchCount = *c.batchCount;
  if (c.batchPadding) next.batchPadding = *c.batchPadding;
  if (c.batchColumns) next.batchColumns = *c.batchColumns;
  if (c.pageFormat) next.pageFormat = *c.pageFormat;
  if (c.serialSource) next.serialSource = *c.serialSource;
  if (c.serialListPath) next.serialListPath = *c.serialListPath;
  if (c.zplMode) next.zplMode = *c.zplMode;
  if (c.jobCopies) next.jobCopies = *c.jobCopies;
  if (c.jobTitle) next.jobTitle = *c.jobTitle;
  if (c.darkness) next.darkness = *c.darkness;
  if (c.printSpeed) next.printSpeed = *c.printSpeed;
  if (c.mediaType) next.mediaType = *c.mediaType;
  if (c.mediaTracking) next.mediaTracking = *c.mediaTracking;
  if (c.labelQuantity) next.labelQuantity = *c.labelQuantity;
  return next;
}

Symbology AppSettings::activeSymbology() const {
  return hasTwoD(mode) ? twoDSymbology : oneDSymbology;
}

std::optional<std::string> AppSettings::resolved() const {
  return data.resolve().payload;
}

EncodeConfig AppSettings::singleConfig() const {
  // The data source is resolved once, and both the GS1 decision and the encoded text come from
  // that one resolution.
  const Resolution resolution = data.resolve();
  const Symbology symbology = activeSymbology();
  // An element string is GS1 data where the symbology carries it, plain text elsewhere.
  const bool gs1 = resolution.gs1 && carriesGs1(symbology);
  // GS1 data is the bare payload, empty when the resolution gave none; otherwise the text the
  // resolution shows is encoded, and the EC level, resolution and sizes pass through unchanged.
  return EncodeConfig{
      .symbology = symbology,
      .data = gs1 ? resolution.payload.value_or(std::string()) : resolution.shown(),
      .ecLevel = ecLevel,
      .dpi = dpi,
      .xDimensionMm = xDimensionMm,
      .barHeightMm = barHeightMm,
      // A 1D code carries no logo: a size left from a 2D design is no concern of it.
      .logoSideMm = is2D(symbology) ? logoSideMm : 0.0,
      .logoEcBudget = logoEcBudget,
      .gs1 = gs1,
  };
}

}  // namespace kelm
