// One QR Code encode with zint choosing the mask, against zint drawing with mask 0 and the mask
// chosen in Kelm: a GS1 pack label and a version 40 symbol.
#include <benchmark/benchmark.h>

#include <zint.h>

#include <string>

#include "symbols/barcode_factory.h"
#include "symbols/qr_capacity.h"
#include "symbols/qr_encoding.h"
#include "symbols/qr_mask.h"
#include "symbols/zint_encoder.h"

namespace {

using kelm::QrEcLevel;
using kelm::ZintRequest;

const std::string kGs1 = "[01]09506000134352[17]261231[10]LOT42[21]ABC123";
const ZintRequest kGs1Request{BARCODE_QRCODE, GS1_MODE, 2, 0, 0, true};

// Just past version 39's byte capacity at level M: version 40.
std::string version40Text() {
  const int bytes = kelm::QrCapacity::byteCapacity(39, QrEcLevel::medium) + 1;
  std::string text;
  for (int i = 0; i < bytes; ++i)
    text += "kelm labels, qr codes/"[i % 22];
  return text;
}
const ZintRequest kVersion40Request{BARCODE_QRCODE, DATA_MODE, 2, 0, 0, false};

void qrZintChoosesMask(benchmark::State& state, const ZintRequest& request,
                       const std::string& data) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::ZintEncoder::encode(request, data));
}

void qrKelmChoosesMask(benchmark::State& state, const ZintRequest& request,
                       const std::string& data) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::QrEncoding::encode(request, data));
}

// zint drawing with mask 0 and no choice: the part of Kelm's encode that stays zint's.
void qrZintForcedMask(benchmark::State& state, const ZintRequest& request,
                      const std::string& data) {
  ZintRequest drawn = request;
  drawn.option3 = kelm::QrMask::zintOption(0);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::ZintEncoder::encode(drawn, data));
}

// The choice alone, on a symbol zint drew with mask 0.
void qrMaskChoiceOnly(benchmark::State& state, const ZintRequest& request,
                      const std::string& data) {
  ZintRequest drawn = request;
  drawn.option3 = kelm::QrMask::zintOption(0);
  const kelm::ModuleMatrix symbol = kelm::ZintEncoder::encode(drawn, data);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::QrMask::withChosenMask(symbol, 0));
}

// What a label pays per symbol: the payload's checks and the encode.
void qrBarcodeEncoder(benchmark::State& state) {
  const kelm::BarcodeEncoder encoder =
      kelm::BarcodeFactory::qr(QrEcLevel::medium, std::nullopt, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(encoder.encode(kGs1));
}

#define QR_BENCH(function, name, request, data)    \
  BENCHMARK_CAPTURE(function, name, request, data) \
      ->Unit(benchmark::kMicrosecond)              \
      ->Repetitions(5)                             \
      ->ReportAggregatesOnly()

QR_BENCH(qrZintChoosesMask, gs1, kGs1Request, kGs1);
QR_BENCH(qrKelmChoosesMask, gs1, kGs1Request, kGs1);
QR_BENCH(qrZintForcedMask, gs1, kGs1Request, kGs1);
QR_BENCH(qrMaskChoiceOnly, gs1, kGs1Request, kGs1);
QR_BENCH(qrZintChoosesMask, version40, kVersion40Request, version40Text());
QR_BENCH(qrKelmChoosesMask, version40, kVersion40Request, version40Text());
QR_BENCH(qrZintForcedMask, version40, kVersion40Request, version40Text());
QR_BENCH(qrMaskChoiceOnly, version40, kVersion40Request, version40Text());
BENCHMARK(qrBarcodeEncoder)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
