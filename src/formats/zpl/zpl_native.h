// Labels drawn with the printer's own commands: ^BQ QR Code, ^BX Data Matrix ECC 200, ^BC Code 128
// and GS1-128, ^BE EAN-13, ^BU UPC-A, ^B3 Code 39, module widths in whole dots from the
// X-dimension, captions in the resident scalable font. Each symbol lies where the raster export
// draws it, so the label has the same outer size in dots. No Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/app_settings.h"
#include "models/caption.h"
#include "models/encode_config.h"
#include "formats/zpl/zpl_sink.h"

namespace kelm::zpl {

// A field of a label: the commands that place and shape it, and its data ("^FD…^FS", escaped
// with ^FH where needed), which a serialized run sends again for every label.
struct NativeField {
  std::string commands;
  std::string data;
};

// One label: its outer size in dots and its fields in order.
struct NativeLabel {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::vector<NativeField> fields;

  // The label as one ^XA … ^XZ format.
  std::string text() const;
};

// The largest module a ZPL barcode command takes (^BY and ^BQ: 1 to 10 dots).
inline constexpr std::int64_t kMaxModuleDots = 10;

// The field drawing the symbol of `config` with the top-left corner of its drawn image (quiet
// zones included) at (x, y). Throws ZplError for what the printer's commands cannot draw (a module
// over 10 dots, GS1 QR Code, a logo) and EncoderError for a payload the symbology refuses.
NativeField symbolField(const EncodeConfig& config, std::int64_t x, std::int64_t y);

// The drawn image of `config`'s symbol in dots, quiet zones included (and, for 1D symbols, the
// human-readable line).
struct DotSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};
DotSize drawnDots(const EncodeConfig& config);

// A single code with its caption below, as the PNG lays it out.
NativeLabel singleLabel(const EncodeConfig& config, const LabelCaption& caption);
// A combined label: both symbols placed as the raster label places them.
NativeLabel combinedLabel(const CombinedLabel& label);

// The ZPL of the workspace in native mode: the single code with its caption, the combined label,
// or a serialized run as one stored format (^DF) and one ^XF label per item in the log's order,
// each sending only its own field data. Throws ZplError (a resolution no ZPL printer has, a label
// past ^PW/^LL, a logo, a module past 10 dots, GS1 QR Code) and EncoderError. None when the
// workspace has nothing to export.
std::optional<std::string> nativeZpl(const AppSettings& settings);
// nativeZpl written to `sink` as it is made, a run's labels in pieces: the memory it needs does
// not grow with the run. False, with nothing written, when there is nothing to export.
bool writeNativeZpl(const AppSettings& settings, ZplSink& sink);

// Why native mode cannot draw the workspace's design before anything is built (a logo), or none.
std::optional<std::string> nativeRefusal(const AppSettings& settings);

}  // namespace kelm::zpl
