// The GS1 syntax dictionary this build carries: the dictionary file is embedded when Kelm is
// built (see the README's "GS1 syntax dictionary") and read once, on first use.
#pragma once

#include <string_view>

#include "encoders/gs1/syntax_dictionary.h"

namespace kelm {

const Gs1SyntaxDictionary& gs1Dictionary();

// The embedded file's text, as the build found it (generated source).
std::string_view gs1DictionaryText();

}  // namespace kelm
