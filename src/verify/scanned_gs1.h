// GS1 data as a scanner hands it over (AIs run together, a GS after each value of variable
// length) read back into its AIs with GS1's syntax dictionary, and the AIM symbology identifier
// each of Kelm's symbols carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "encoders/gs1/element_string.h"
#include "models/symbology.h"

namespace kelm {

// The AIs of scanned GS1 data, or none when it does not read as AIs the dictionary knows.
std::optional<Gs1Elements> scannedGs1Elements(std::string_view bytes);

// "]Q3" for a GS1 QR Code, "]Q1" for one of plain text, "]Q2" for one with an ECI (text beyond
// ASCII), "]d2"/"]d1"/"]d4" for Data Matrix, "]C1" GS1-128, "]C0" Code 128, "]A0" Code 39,
// "]E0" EAN-13 and UPC-A.
std::string expectedAim(Symbology symbology, bool gs1, std::string_view payload);

// "(01)09506000134352(17)271231": the AIs as the log shows them.
std::string shownElements(const Gs1Elements& elements);

}  // namespace kelm
