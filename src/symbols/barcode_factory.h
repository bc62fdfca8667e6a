// Maps a symbology (and, for QR Code, an error-correction level) to a configured encoder.
// Encoders hold only their configuration: they may be copied and shared freely.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/symbology.h"
#include "symbols/barcode_elements.h"
#include "symbols/module_matrix.h"

namespace kelm {

// A payload after its checks, with the modules that carry it.
struct EncodedSymbol {
  Symbology symbology = Symbology::qrCode;
  std::string payload;  // what is encoded: EAN-13 and UPC-A with their check digit
  ModuleMatrix modules;

  // Width in modules (the side for 2D), quiet zone excluded.
  int moduleCount() const { return modules.columns; }
};

class BarcodeEncoder {
 public:
  Symbology symbology() const { return symbology_; }
  QrEcLevel ecLevel() const { return ecLevel_; }
  std::optional<int> qrVersion() const { return qrVersion_; }
  // The forced Data Matrix side in modules, or none for the encoder's own choice.
  std::optional<int> dataMatrixSize() const { return dataMatrixSize_; }
  // Encodes GS1 element strings in bracket form as GS1 data (FNC1 first); GS1-128 always does.
  bool gs1() const { return gs1_ || symbology_ == Symbology::gs1_128; }

  // Checks the payload and encodes it. Throws EncoderError with the message the user sees.
  EncodedSymbol encode(std::string_view data) const;

  // Width in modules of the symbol for `data` (the side for 2D), quiet zone excluded.
  int moduleCount(std::string_view data) const { return encode(data).moduleCount(); }

  // Lays `data` out in a box `width` × `height` (origin top left, y down). 1D symbols add their
  // human-readable line when `text` is given; 2D symbols ignore it. Throws EncoderError.
  BarcodeLayout layout(std::string_view data, double width, double height,
                       std::optional<TextRequest> text = std::nullopt) const;
  // The same for a symbol already encoded by this encoder.
  BarcodeLayout layout(const EncodedSymbol& symbol, double width, double height,
                       std::optional<TextRequest> text = std::nullopt) const;

 private:
  friend class BarcodeFactory;
  BarcodeEncoder(Symbology symbology, QrEcLevel ecLevel, std::optional<int> qrVersion,
                 std::optional<int> dataMatrixSize, bool gs1)
      : symbology_(symbology),
        ecLevel_(ecLevel),
        qrVersion_(qrVersion),
        dataMatrixSize_(dataMatrixSize),
        gs1_(gs1) {}

  Symbology symbology_;
  QrEcLevel ecLevel_;
  std::optional<int> qrVersion_;
  std::optional<int> dataMatrixSize_;
  bool gs1_ = false;
};

class BarcodeFactory {
 public:
  // The encoder for `symbology`; `ecLevel` sets the QR level (medium when absent) and is
  // ignored by the other symbologies. With `gs1`, QR Code and Data Matrix are made as GS1 QR
  // Code and GS1 DataMatrix from element strings in bracket form.
  static BarcodeEncoder build(Symbology symbology, std::optional<QrEcLevel> ecLevel = std::nullopt,
                              bool gs1 = false);
  // A QR encoder at `ecLevel` forced to `version` (1–40; std::out_of_range otherwise), or left
  // to choose its version when none is given.
  static BarcodeEncoder qr(QrEcLevel ecLevel, std::optional<int> version, bool gs1 = false);
  // A Data Matrix encoder forced to the square symbol `size` modules a side (one of the 24 ECC
  // 200 sizes; std::out_of_range otherwise), or left to choose a square size when none is given.
  // Data beyond the forced size fails with DataTooLongError.
  static BarcodeEncoder dataMatrix(std::optional<int> size, bool gs1 = false);
};

}  // namespace kelm
