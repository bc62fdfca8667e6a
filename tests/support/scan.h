// Reads rendered images back with zxing-cpp, as a scanner would.
#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <string>

#include "models/symbology.h"

namespace kelm::test {

struct Scan {
  bool valid = false;
  std::string text;
  std::string bytes;  // the raw content, before any character-set guess
  std::string symbologyIdentifier;
  std::string ecLevel;
  bool hasEci = false;  // the symbol names its character set with an ECI
  ZXing::ContentType contentType = ZXing::ContentType::Text;
};

// The format zxing-cpp reads a symbology as; GS1-128 is Code 128 with FNC1 first.
inline ZXing::BarcodeFormat formatOf(Symbology s) {
  switch (s) {
    case Symbology::qrCode:
      return ZXing::BarcodeFormat::QRCode;
    case Symbology::dataMatrix:
      return ZXing::BarcodeFormat::DataMatrix;
    case Symbology::code39:
      return ZXing::BarcodeFormat::Code39;
    case Symbology::ean13:
      return ZXing::BarcodeFormat::EAN13;
    case Symbology::upcA:
      return ZXing::BarcodeFormat::UPCA;
    default:
      return ZXing::BarcodeFormat::Code128;
  }
}

inline Scan scan(const QImage& image, ZXing::BarcodeFormat format) {
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  // Little-endian ARGB32 lies in memory as B, G, R, A.
  const ZXing::ImageView view(pixels.constBits(), pixels.width(), pixels.height(),
                              ZXing::ImageFormat::BGRX, static_cast<int>(pixels.bytesPerLine()));
  const ZXing::Result result =
      ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format).setTryHarder(true));
  Scan out;
  out.valid = result.isValid();
  if (!out.valid) return out;
  out.text = result.text();
  out.bytes = std::string(result.bytes().begin(), result.bytes().end());
  out.symbologyIdentifier = result.symbologyIdentifier();
  out.ecLevel = result.ecLevel();
  out.hasEci = result.hasECI();
  out.contentType = result.contentType();
  return out;
}

}  // namespace kelm::test
