// One symbol to size or render, self-contained.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "models/gs1_text.h"
#include "models/symbology.h"

namespace kelm {

// Whether a symbol marks its text as UTF-8 with ECI 26: QR Code and Data Matrix text beyond ASCII.
// GS1 data is ASCII by GS1's rules and stays without; a reader that follows either standard's
// default character set would otherwise show other characters than the text.
inline bool marksUtf8(Symbology symbology, std::string_view data, bool gs1) {
  if (gs1 || !is2D(symbology)) return false;
  for (const char c : data) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}
// Room the ECI 26 header takes: 12 bits in QR Code (two bytes' room), two codewords in Data
// Matrix.
inline constexpr std::int64_t kEciHeaderBytes = 2;

struct EncodeConfig {
  Symbology symbology = Symbology::qrCode;
  std::string data;  // payload, valid UTF-8, may be empty
  QrEcLevel ecLevel = QrEcLevel::medium;
  double dpi = 300.0;
  double xDimensionMm = 0.5;
  double barHeightMm = 15.0;
  double logoSideMm = 0.0;    // 2D only; 0 means no logo
  double logoEcBudget = 0.5;  // share of the level's recovery the logo may use
  // `data` is a GS1 element string in bracket form, encoded as a GS1 symbol (GS1 QR Code, GS1
  // DataMatrix, GS1-128). GS1-128 also reads an element string in parentheses without it.
  bool gs1 = false;

  // The 1D symbol of a label or sheet cell: the level is unused and a 1D symbol never carries
  // the logo.
  static EncodeConfig linear(Symbology symbology, std::string data, double dpi, double xDimensionMm,
                             double barHeightMm, bool gs1 = false) {
    return {symbology, std::move(data), QrEcLevel::medium, dpi, xDimensionMm, barHeightMm, 0.0,
            0.5, gs1};
  }
  // The 2D symbol of a label or sheet cell: the bar height is unused.
  static EncodeConfig matrix(Symbology symbology, std::string data, QrEcLevel ecLevel, double dpi,
                             double xDimensionMm, double logoSideMm, double logoEcBudget,
                             bool gs1 = false) {
    return {symbology, std::move(data), ecLevel, dpi, xDimensionMm, 15.0, logoSideMm, logoEcBudget,
            gs1};
  }

  // Bytes the payload occupies in UTF-8. Text that came in as UTF-16 was converted with each
  // unpaired surrogate as U+FFFD, so this equals the UTF-16 count rule (see utf::utf8ByteCount).
  // A GS1 symbol carries FNC1, the AIs' digits, the values and their separators instead.
  std::int64_t byteCount() const {
    return gs1 ? gs1EncodedLength(data) : static_cast<std::int64_t>(data.size());
  }
  // The bytes of capacity the symbol needs: byteCount and, for text marked as UTF-8, the room of
  // its ECI header. The QR version is chosen by it.
  std::int64_t roomBytes() const {
    return byteCount() + (marksUtf8(symbology, data, gs1) ? kEciHeaderBytes : 0);
  }
  // The payload as people read it (an element string with its AIs in parentheses).
  std::string shownText() const { return shownPayload(data, gs1); }

  bool operator==(const EncodeConfig&) const = default;
};

}  // namespace kelm
