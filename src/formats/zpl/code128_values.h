// The symbol characters of a Code 128 symbol read back from its modules, and ^BC's mode N text
// that makes a printer draw exactly those characters: the same start, code set changes, FNC1s
// and check character as the encoder chose, so the printed width is the readout's. No Qt.
#pragma once

#include <string>
#include <vector>

#include "symbols/module_matrix.h"

namespace kelm::zpl {

// The values (0–106) of the symbol characters in one row of Code 128 modules, start character
// first, check character and stop last. Throws ZplError for modules that are no Code 128 symbol
// or whose check character does not match.
std::vector<int> code128Values(const ModuleMatrix& modules);

// ^BC mode N field data drawing the symbol characters `values` (as code128Values gives them):
// the start code (">9", ">:", ">;"), digit pairs (the values) in subsets A and C, the characters
// of subset B with the invocation codes (">0", "><", ">=") for ">", "^" and "~", and ">1" … ">8"
// for the values 95–102 (code set changes, FNC1); the printer adds the check character.
std::string modeNText(const std::vector<int>& values);

}  // namespace kelm::zpl
