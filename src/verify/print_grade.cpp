/*
 * Helpers for print grades: the letter for a numeric grade, lookup of a graded parameter by name,
 * text for shares and ratios, the contrast grade both standards share, and the re-encoded ideal
 * symbol that matrix grading compares against.
 */
#include "verify/print_grade.h"

#include <cstdio>

#include "encoders/gs1/element_string.h"
#include "symbols/barcode_factory.h"
#include "verify/scanned_gs1.h"

namespace kelm {

std::string PrintGrade::letter(double grade) {
  if (grade >= 3.5) return "A";
  if (grade >= 2.5) return "B";
  if (grade >= 1.5) return "C";
  if (grade >= 0.5) return "D";
  return "F";
}

// Returns the first parameter with that name, or null. The pointer stays valid only while
// parameters is not changed.
const GradedValue* PrintGrade::find(const std::string& name) const {
  for (const GradedValue& p : parameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::string percentText(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", share * 100);
  return text;
}

std::string ratioText(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// For example, a contrast of 0.62 clears 0.55 but not 0.70, so it grades 3 (B).
double symbolContrastGrade(double contrast) {
  if (contrast >= 0.70) return 4;
  if (contrast >= 0.55) return 3;
  if (contrast >= 0.40) return 2;
  if (contrast >= 0.20) return 1;
  return 0;
}

std::optional<ModuleMatrix> idealSymbol(const FoundCode& code, int side) {
  if (!code.symbology || !is2D(*code.symbology)) return std::nullopt;
  std::string payload = code.text;
  bool gs1 = false;
  if (code.gs1) {
    const std::optional<Gs1Elements> elements = scannedGs1Elements(code.bytes);
    if (!elements) return std::nullopt;
    payload = gs1Bracketed(*elements);
    gs1 = true;
  }
  try {
    if (*code.symbology == Symbology::qrCode) {
      const QrEcLevel level = code.ecLevel == "L"   ? QrEcLevel::low
                              : code.ecLevel == "Q" ? QrEcLevel::quartile
                              : code.ecLevel == "H" ? QrEcLevel::high
                                                    : QrEcLevel::medium;
      // The QR version follows from the side as (side − 17) / 4, so a 25-module side is version 2.
      // Any level other than L, Q or H falls back to medium.
      return BarcodeFactory::qr(level, (side - 17) / 4, gs1).encode(payload).modules;
    }
    return BarcodeFactory::dataMatrix(side, gs1).encode(payload).modules;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kelm
