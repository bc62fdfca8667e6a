// What the size readout states for the current workspace, gathered by mode. The window's
// readout and `kelm size` both show this.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/app_settings.h"
#include "models/size_result.h"

namespace kelm {

struct LogoLine {
  bool ok = false;
  std::string text;
  bool operator==(const LogoLine&) const = default;
};

struct SizeReport {
  std::optional<PhysicalSize> size;  // none shows "—"
  std::string description = "—";
  std::optional<std::int64_t> byteCount;
  std::optional<std::int64_t> capacityBytes;
  bool countsCodewords = false;
  std::optional<LogoLine> logoLine;
  // How a single code's caption sizes its label (empty without a caption): "Caption: 2 lines of
  // up to 13 characters; label 20.83 × 29.38 mm (246 × 347 px)"; for a sheet, how the captions
  // size its cells: "Caption: up to 3 lines of up to 12 characters (its least width), widening
  // the cell to 16.74 × 27.37 mm".
  std::string captionText;
  // Whether the caption's least width makes the label (or the sheet's cells) wider than the
  // symbol: the window states captionText then, since the size is not the symbol's alone.
  bool captionWidens = false;
  // A single code's label with its caption, in dots: the symbol centred across it, its left edge
  // symbolLeftPx in (none without a caption).
  struct CaptionedLabel {
    std::int64_t widthPx = 0;
    std::int64_t heightPx = 0;
    std::int64_t symbolLeftPx = 0;
    bool operator==(const CaptionedLabel&) const = default;
  };
  std::optional<CaptionedLabel> captionedLabel;
  std::vector<std::string> warnings;
  // Why there is no size: the encoder refuses the payload, so the code cannot be exported.
  std::optional<std::string> refusal;

  // The size's `mm` text; without a size, the refusal or "—".
  std::string sizeText() const;
  // "0.740 × 0.740 in   ·   222 × 222 px @ 300 DPI", or empty without a size.
  std::string detailText() const;
  // "44 / 62 bytes used", "26 bytes", "12 / 12 codewords used", or empty without a count.
  std::string byteText() const;
  // "✓ …" or "✗ …", or empty without a logo line.
  std::string logoText() const;
};

// Within budget when coverage ≤ allowed; none without logo figures.
std::optional<LogoLine> logoLineFor(const SizeResult& result);

// The report of a single code (modes `oneD` and `twoD`).
SizeReport singleCodeReport(const std::optional<SizeResult>& single);
// The report of a combined label (mode `combo`).
SizeReport combinedLabelReport(const std::optional<CombinedLabel>& label);
// The report of a serialized sheet: the page, the cell and the grid.
SizeReport batchReport(const std::optional<Batch>& batch, double dpi);

// What the readout says in ZPL native mode where the printer, not Kelm, chooses the symbol's size
// (the QR Code version); none otherwise.
std::optional<std::string> zplNativeNote(const AppSettings& settings);

// What the readout says of settings the workspace does not use, and what it uses instead: the
// combined label's GS1-128 and SGTIN whatever the 1D symbology and data source, a serialized NSN
// run's bare running numbers. Empty when every setting is in use.
std::vector<std::string> settingsNotInUse(const AppSettings& settings);

// The report of whatever the workspace's mode shows.
SizeReport workspaceReport(const AppSettings& settings, const std::optional<SizeResult>& single,
                           const std::optional<CombinedLabel>& label,
                           const std::optional<Batch>& batch,
                           const std::optional<std::string>& sheetRefusal = std::nullopt);

}  // namespace kelm
