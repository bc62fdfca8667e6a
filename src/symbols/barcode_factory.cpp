#include "symbols/barcode_factory.h"

#include <zint.h>

#include <stdexcept>

#include "models/encode_config.h"
#include "symbols/datamatrix_capacity.h"
#include "symbols/linear_layout.h"
#include "symbols/matrix_layout.h"
#include "symbols/payload_rules.h"
#include "symbols/qr_capacity.h"
#include "symbols/qr_encoding.h"
#include "symbols/zint_encoder.h"

namespace kelm {

namespace {

// zint numbers the square ECC 200 sizes 1 to 24 in ascending order.
int zintDataMatrixSize(std::optional<int> size) {
  if (!size) return 0;
  const auto& sizes = DataMatrixCapacity::sizes();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].size == *size) return static_cast<int>(i) + 1;
  }
  throw std::out_of_range("no square Data Matrix size of " + std::to_string(*size) + " modules");
}

// GS1 data reaches zint already held to every rule of GS1's syntax dictionary (PayloadRules), which
// is newer than zint's own table: zint lays it out without checking it again, so AIs it predates
// encode like any other.
constexpr int kGs1Mode = GS1_MODE | GS1NOCHECK_MODE;

int zintQrLevel(QrEcLevel level) {
  // zint counts L, M, Q, H as 1 to 4. Left unset it would raise the level on its own.
  return levelIndex(level) + 1;
}

ZintRequest zintRequest(const BarcodeEncoder& encoder) {
  switch (encoder.symbology()) {
    case Symbology::qrCode:
      // The payload's bytes as they are, in byte mode (text beyond ASCII marked with ECI 26 by
      // encode()). A bad check digit or date in GS1 data is only a warning to zint; here it is an error.
      return {BARCODE_QRCODE,
              encoder.gs1() ? kGs1Mode : DATA_MODE,
              zintQrLevel(encoder.ecLevel()),
              encoder.qrVersion().value_or(0),
              0,
              encoder.gs1(),
              std::nullopt};
    case Symbology::dataMatrix:
      // zint's automatic size choice would also pick rectangles. The size is forced from the
      // byte capacity, so zint's slower minimal encodation would gain nothing (the standard's
      // look-ahead encodation is used).
      return {BARCODE_DATAMATRIX,
              (encoder.gs1() ? kGs1Mode : DATA_MODE) | FAST_MODE,
              -1,
              zintDataMatrixSize(encoder.dataMatrixSize()),
              DM_SQUARE,
              encoder.gs1(),
              "Too much data to encode"};
    case Symbology::gs1_128:
      // The payload arrives in bracket form (PayloadRules::check), which no value can break.
      return {BARCODE_GS1_128, kGs1Mode, -1, 0, 0, true, std::nullopt};
    case Symbology::code128:
      return {BARCODE_CODE128, DATA_MODE, -1, 0, 0, false, std::nullopt};
    case Symbology::code39:
      return {BARCODE_CODE39, DATA_MODE, -1, 0, 0, false, std::nullopt};
    case Symbology::ean13:
      return {BARCODE_EANX_CHK, DATA_MODE, -1, 0, 0, false, std::nullopt};
    case Symbology::upcA:
      return {BARCODE_UPCA_CHK, DATA_MODE, -1, 0, 0, false, std::nullopt};
  }
  throw std::logic_error("unknown symbology");
}

}  // namespace

EncodedSymbol BarcodeEncoder::encode(std::string_view data) const {
  std::string payload = PayloadRules::check(symbology_, data, ecLevel_, qrVersion_, gs1());
  ZintRequest request = zintRequest(*this);
  if (marksUtf8(symbology_, payload, gs1())) request.eci = 26;
  ModuleMatrix modules = symbology_ == Symbology::qrCode ? QrEncoding::encode(request, payload)
                                                         : ZintEncoder::encode(request, payload);
  return {symbology_, std::move(payload), std::move(modules)};
}

BarcodeLayout BarcodeEncoder::layout(std::string_view data, double width, double height,
                                     std::optional<TextRequest> text) const {
  return layout(encode(data), width, height, text);
}

BarcodeLayout BarcodeEncoder::layout(const EncodedSymbol& symbol, double width, double height,
                                     std::optional<TextRequest> text) const {
  if (is2D(symbol.symbology)) return MatrixLayout::layout(symbol.modules, width, height);
  return LinearLayout::layout(symbol.symbology, symbol.modules, symbol.payload, width, height,
                              text);
}

BarcodeEncoder BarcodeFactory::build(Symbology symbology, std::optional<QrEcLevel> ecLevel,
                                     bool gs1) {
  return BarcodeEncoder(symbology, ecLevel.value_or(QrEcLevel::medium), std::nullopt, std::nullopt,
                        gs1 && carriesGs1(symbology));
}

BarcodeEncoder BarcodeFactory::qr(QrEcLevel ecLevel, std::optional<int> version, bool gs1) {
  if (version && (*version < QrCapacity::kMinVersion || *version > QrCapacity::kMaxVersion)) {
    throw std::out_of_range("version must be 1 to 40, not " + std::to_string(*version));
  }
  return BarcodeEncoder(Symbology::qrCode, ecLevel, version, std::nullopt, gs1);
}

BarcodeEncoder BarcodeFactory::dataMatrix(std::optional<int> size, bool gs1) {
  zintDataMatrixSize(size);  // refuses a size that is not one of the 24 at once
  return BarcodeEncoder(Symbology::dataMatrix, QrEcLevel::medium, std::nullopt, size, gs1);
}

}  // namespace kelm
