// What a print must hold: every symbol of every item, with its exact payload, in the order
// `kelm log` states them — made from a design (the same records the log is made of) or read back
// from the reconciliation log `kelm log --csv` writes.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "encoders/gs1/element_string.h"
#include "models/app_settings.h"
#include "models/symbology.h"

namespace kelm {

struct ExpectedSymbol {
  std::size_t item = 0;  // the item's number in the log, from 1
  std::string role;      // "1D" or "2D" on a combined label; empty otherwise
  std::optional<Symbology> symbology;  // unknown when read from a log
  std::string payload;                 // as the log shows it
  std::optional<Gs1Elements> elements;  // GS1 data: its AIs
  double xDimensionMm = 0.0;           // the design's module, whole dots; 0 when unknown
  std::string file;                    // where the log says it is printed; empty when unknown
  int page = 0;

  // The symbology identifier the symbol must read with; empty when the symbology is unknown.
  std::string aim() const;
};

// The symbols a design prints, item by item. Throws VerifyError with the reason when the design
// prints nothing (its data does not resolve, its run is refused).
std::vector<ExpectedSymbol> expectedFromDesign(const AppSettings& settings);

// The symbols the reconciliation log lists. Throws VerifyError naming the line for a log that is
// not one Kelm writes.
std::vector<ExpectedSymbol> expectedFromLog(std::istream& csv);

// The AIs of a payload as the log shows GS1 data ("(01)…(21)…"), or none when it is no element
// string whose AIs GS1's dictionary knows.
std::optional<Gs1Elements> shownGs1Elements(const std::string& payload);

}  // namespace kelm
