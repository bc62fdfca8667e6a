/*
 * Builds the SizeReport the size readout shows from whatever results the current mode has.
 * workspaceReport calls modeReport, which picks batchReport for serialized modes,
 * combinedLabelReport for combo and singleCodeReport otherwise. It then appends notes on unused
 * settings and on what native ZPL cannot carry. Each builder starts from a default report (no
 * size, "—" description) and returns it untouched when its input is missing. The SizeReport
 * methods turn the gathered figures into the readout's text lines.
 */
#include "state/size_report.h"

#include <algorithm>

#include "encoders/sgtin96.h"
#include "models/caption_layout.h"
#include "models/encode_config.h"
#include "models/number_format.h"
#include "sizing/dpi.h"
#include "sizing/print_parameters.h"

namespace kelm {

std::string SizeReport::sizeText() const {
  // A refusal replaces the dash, so the readout says why there is nothing to export.
  if (size) return size->mm();
  return refusal.value_or("—");
}

std::string SizeReport::detailText() const {
  if (!size) return "";
  return size->inch() + "   ·   " + size->px() + " @ " + std::to_string(roundHalfAway(size->dpi)) +
         " DPI";
}

std::string SizeReport::byteText() const {
  if (!byteCount) return "";
  const std::string unit = countsCodewords ? " codewords" : " bytes";
  // Without a capacity from the encoder, the " / capacity … used" part is dropped and only the
  // bare count with its unit is shown.
  if (!capacityBytes) return std::to_string(*byteCount) + unit;
  return std::to_string(*byteCount) + " / " + std::to_string(*capacityBytes) + unit + " used";
}

std::string SizeReport::logoText() const {
  if (!logoLine) return "";
  return (logoLine->ok ? "✓ " : "✗ ") + logoLine->text;
}

// ok follows withinBudget; when the budget allows no logo, the text leaves out the budget and
// maximum-size figures, since there is nothing to compare against.
std::optional<LogoLine> logoLineFor(const SizeResult& result) {
  if (!result.logo) return std::nullopt;
  const LogoBudget& b = *result.logo;
  const std::string logo = "Logo " + LogoBudget::percentText(b.coverage);
  return LogoLine{
      .ok = b.withinBudget(),
      .text = b.allowsLogo() ? logo + " of " + LogoBudget::percentText(b.allowed) +
                                   " budget · max ≈ " + b.maxSafeText() + " mm"
                             : logo + " · the budget allows no logo",
  };
}

SizeReport singleCodeReport(const std::optional<SizeResult>& single) {
  SizeReport report;
  if (!single) return report;
  // The size is copied only when the result has one, so a refused or unsized code keeps sizeText's
  // fallback.
  if (single->hasSize()) report.size = single->physical;
  report.description = single->versionLabel;
  report.byteCount = single->byteCount;
  report.capacityBytes = single->capacityBytes;
  report.countsCodewords = single->countsCodewords;
  report.logoLine = logoLineFor(*single);
  report.refusal = single->refusal;
  // The generic fit warning is added only when no refusal explains the problem, and it comes
  // before the result's own warnings.
  if (!single->fits && !single->refusal) {
    report.warnings.emplace_back("Data does not fit this symbol.");
  }
  report.warnings.insert(report.warnings.end(), single->warnings.begin(), single->warnings.end());
  return report;
}

SizeReport combinedLabelReport(const std::optional<CombinedLabel>& label) {
  SizeReport report;
  if (!label) return report;
  // The 1D refusal takes precedence over the 2D one; the byte figures and the logo line come from
  // the 2D symbol alone, and countsCodewords stays false.
  report.refusal = label->oneDSize.refusal ? label->oneDSize.refusal : label->twoDSize.refusal;
  if (label->hasSize()) report.size = label->outer();
  report.description =
      "2D " + label->twoDSize.versionLabel + " · 1D " + label->oneDSize.versionLabel;
  report.byteCount = label->twoDSize.byteCount;
  report.capacityBytes = label->twoDSize.capacityBytes;
  report.logoLine = logoLineFor(label->twoDSize);
  report.warnings = label->warnings();
  return report;
}

// How the captions size a sheet's cells, as a single code's caption line says it for its label:
// "Caption: up to 3 lines of up to 12 characters (its least width), widening the cell to
// 16.74 × 27.37 mm".
std::string sheetCaptionText(const Batch& batch) {
  // The cell holds as many lines as the larger of the two symbols' captions; a symbol absent from
  // the batch counts as zero, so a batch without captions gives empty text.
  const std::size_t lines = std::max(batch.twoD ? batch.twoDCaptionLines : 0,
                                     batch.oneD ? batch.oneDCaptionLines : 0);
  if (lines == 0) return {};
  const SheetCell cell = batch.cell();
  // Characters per line come from the cell's content width and the caption text height in
  // millimetres (the point size divided by points per millimetre).
  const std::size_t capacity = CaptionLayout::capacity(
      cell.contentWidthMm, SheetCell::kTextSizePt / SheetCell::kPointsPerMm);
  std::string text = std::string(batch.twoD && batch.oneD ? "Captions: " : "Caption: ") +
                     "up to " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                     " of up to " + std::to_string(capacity) + " characters";
  if (capacity == CaptionMetrics::kMinCells) text += " (its least width)";
  // The cell is widened when the width its content needs exceeds the symbols' own cell width;
  // otherwise the text only states the cell size after a semicolon.
  const bool widened = cell.contentWidthMm > batch.cellWidthMm();
  return text + (widened ? ", widening the cell to " : "; cell ") +
         fixedDecimal(cell.widthMm, 2) + " × " + fixedDecimal(cell.heightMm, 2) + " mm";
}

// The size is the whole page, the description gives the symbols per cell and the grid, and the
// refusal and warnings come from both symbols; the 2D result is the reference when present, else
// the 1D.
SizeReport batchReport(const std::optional<Batch>& batch, double dpi) {
  SizeReport report;
  // A batch may hold none or part of its run's items (SerialRun::layout): the run is reported.
  const std::size_t items = batch ? std::max(batch->runItems, batch->items.size()) : 0;
  if (items == 0) return report;
  const std::optional<SizeResult>& reference = batch->twoDSize ? batch->twoDSize : batch->oneDSize;
  // With neither symbol sized there is nothing to describe, so the default report is returned.
  if (!reference) return report;

  // The first refusal found wins, 2D before 1D, the same order as the reference.
  for (const auto* result : {&batch->twoDSize, &batch->oneDSize}) {
    if (*result && (*result)->refusal && !report.refusal) report.refusal = (*result)->refusal;
  }
  // The page is given as the size only with a usable resolution and no refusal; its pixel counts
  // are its millimetres converted at that dpi.
  if (!resolutionProblem(dpi) && !report.refusal) {
    const double w = pageWidthMm(batch->pageFormat), h = pageHeightMm(batch->pageFormat);
    report.size = PhysicalSize{.widthMm = w,
                               .heightMm = h,
                               .widthPx = Dpi::dots(w, dpi),
                               .heightPx = Dpi::dots(h, dpi),
                               .dpi = dpi};
  }
  const std::string perCell =
      (batch->oneDSize && batch->twoDSize)
          ? "2D " + batch->twoDSize->versionLabel + " + 1D " + batch->oneDSize->versionLabel
          : reference->versionLabel;
  // Without a size for every symbol of the cell, or with a gap out of range, there is no grid;
  // a cell too large for the page has none either (the warnings say why).
  const SheetGrid sheet = batch->hasGrid() ? batch->runGrid() : SheetGrid{};
  // For example, 4 columns and 6 rows with 24 per page over 5 pages reads "4 × 6 = 24/page · 5
  // page(s)"; a grid that does not fit reads "—".
  const std::string grid = sheet.fits() ? std::to_string(sheet.columns) + " × " +
                                              std::to_string(sheet.rows) + " = " +
                                              std::to_string(sheet.perPage) + "/page · " +
                                              std::to_string(sheet.pages) + " page(s)"
                                        : "—";
  // Without a size the cell's figures are those of a sheet that cannot be made: the warnings
  // say why, and nothing stale stands beside the "—".
  if (report.size) {
    report.description = "Per cell: " + perCell + "\nGrid " + grid + " · " +
                         std::to_string(items) + " codes";
    if (batch->hasGrid()) {
      report.captionText = sheetCaptionText(*batch);
      const SheetCell cell = batch->cell();
      // The widening flag needs caption text, so a wider content width with no captions is not
      // flagged.
      report.captionWidens = !report.captionText.empty() && cell.contentWidthMm > batch->cellWidthMm();
    }
  }
  // Only the reference symbol's fit is checked, and this warning too is skipped when a refusal
  // explains the problem.
  if (!reference->fits && !reference->refusal) {
    report.warnings.emplace_back("Data does not fit the chosen symbol.");
  }
  // Warnings are gathered in order: fit, the sheet's own, each symbol's (2D first), then the gap
  // problem.
  const std::vector<std::string> sheetWarnings = batch->warnings();
  report.warnings.insert(report.warnings.end(), sheetWarnings.begin(), sheetWarnings.end());
  for (const auto* result : {&batch->twoDSize, &batch->oneDSize}) {
    if (*result) appendWarnings(report.warnings, (*result)->warnings);
  }
  if (const auto gap = batch->gapProblem()) appendWarnings(report.warnings, {*gap});
  return report;
}

std::optional<std::string> zplNativeNote(const AppSettings& settings) {
  if (settings.zplMode != ZplMode::native) return std::nullopt;
  // The note applies only in native ZPL with a QR Code as the 2D symbology in a combo or 2D mode;
  // any other symbology gets none.
  const bool qr = (isCombo(settings.mode) || hasTwoD(settings.mode)) &&
                  settings.twoDSymbology == Symbology::qrCode;
  if (!qr) return std::nullopt;
  return "ZPL native: the printer chooses the QR Code version (^BQ takes none); the label keeps "
         "the size of the version Kelm chose.";
}

namespace {

SizeReport modeReport(const AppSettings& settings, const std::optional<SizeResult>& single,
                      const std::optional<CombinedLabel>& label,
                      const std::optional<Batch>& batch,
                      const std::optional<std::string>& sheetRefusal);

}  // namespace

std::vector<std::string> settingsNotInUse(const AppSettings& settings) {
  std::vector<std::string> notes;
  // Each check stands on its own, so a combo workspace can get both the symbology note and the
  // data-source note.
  if (settings.mode == AppMode::combo) {
    if (settings.oneDSymbology != Symbology::gs1_128) {
      notes.push_back("The combined label's 1D code is GS1-128, whatever workspace.oneDSymbology "
                      "says (" + std::string(label(settings.oneDSymbology)) +
                      " is drawn in the 1D workspaces and comboSerial).");
    }
    if (settings.data.kind != DataSourceKind::sgtin) {
      notes.push_back("The combined label is made from the SGTIN fields (GTIN, serial, lot, "
                      "expiry), not data.kind=" + std::string(enumName(settings.data.kind)) +
                      ", which the other workspaces encode.");
    }
  }
  // This applies to every serialized mode, including comboSerial.
  if (isSerial(settings.mode) && settings.data.kind == DataSourceKind::nsn) {
    notes.push_back("A serialized run of an NSN source encodes the running numbers alone, without "
                    "the NSN " + settings.data.nsn + "; a raw text source with the NSN as its "
                    "text puts it before each number.");
  }
  return notes;
}

SizeReport workspaceReport(const AppSettings& settings, const std::optional<SizeResult>& single,
                           const std::optional<CombinedLabel>& label,
                           const std::optional<Batch>& batch,
                           const std::optional<std::string>& sheetRefusal) {
  // The mode's own report comes first; the notes on unused settings and native ZPL follow its
  // warnings.
  SizeReport report = modeReport(settings, single, label, batch, sheetRefusal);
  appendWarnings(report.warnings, settingsNotInUse(settings));
  if (const auto note = zplNativeNote(settings)) appendWarnings(report.warnings, {*note});
  // Only a single 2D code is checked: combined and serialized outputs are skipped, and the payload
  // must resolve before its UTF-8 marking is tested.
  if (settings.zplMode == ZplMode::native && !isCombo(settings.mode) && !isSerial(settings.mode) &&
      is2D(settings.activeSymbology())) {
    const Resolution resolution = settings.data.resolve();
    if (resolution.isOk() && marksUtf8(settings.activeSymbology(), resolution.payload.value_or(""),
                                       resolution.gs1)) {
      appendWarnings(report.warnings,
                     {"ZPL native: ^BQ and ^BX carry no ECI, so the printer's code holds the text's "
                      "UTF-8 bytes unmarked; the PNG, SVG, PDF and graphic ZPL mark them with ECI "
                      "26."});
    }
  }
  return report;
}

namespace {

SizeReport modeReport(const AppSettings& settings, const std::optional<SizeResult>& single,
                      const std::optional<CombinedLabel>& label,
                      const std::optional<Batch>& batch,
                      const std::optional<std::string>& sheetRefusal) {
  if (isSerial(settings.mode)) {
    SizeReport report = batchReport(batch, settings.dpi);
    // Without a batch the report has no figures, so a warning says why, preferring the sheet
    // refusal passed in over batchRefusal's.
    if (!batch) {
      if (sheetRefusal) {
        report.warnings.push_back(*sheetRefusal);
      } else if (const auto refusal = batchRefusal(settings)) {
        report.warnings.push_back(*refusal);
      }
    }
    appendWarnings(report.warnings, batchAdjustments(settings));
    // comboSerial leaves out the data-source notes; every other serialized mode gets them.
    if (settings.mode != AppMode::comboSerial) appendWarnings(report.warnings, settings.data.notes());
    return report;
  }
  if (settings.mode == AppMode::combo) return combinedLabelReport(label);
  SizeReport report = singleCodeReport(single);
  // Caption figures need a drawn size and a resolvable payload; the caption is laid out from the
  // config's shown text against the drawn symbol's width, height and dpi.
  if (single && single->hasSize() && settings.data.resolve().isOk()) {
    const EncodeConfig config = settings.singleConfig();
    const CaptionedLabelDots captioned =
        CaptionedLabelDots::of(LabelCaption::hri(config.shownText()), single->drawn.widthPx,
                               single->drawn.heightPx, single->drawn.dpi);
    report.captionText = captionSizeText(captioned, single->drawn.widthPx, single->drawn.dpi);
    // The widening flag needs at least one caption line, while captionedLabel is set whenever the
    // caption layout is non-empty.
    report.captionWidens = captioned.box.layout.lineCount() > 0 && captioned.widened(single->drawn.widthPx);
    if (!captioned.box.layout.empty())
      report.captionedLabel = {captioned.width, captioned.height, captioned.symbolLeft};
  }
  appendWarnings(report.warnings, settings.data.notes());
  appendWarnings(report.warnings, sgtin96Notes(settings.data));
  return report;
}

}  // namespace

}  // namespace kelm
