// The GS1 syntax dictionary this build carries: the dictionary file is read when Kelm is built
// (see the README's "GS1 syntax dictionary") and compiled in as records, made once on first use.
#pragma once

#include <string_view>

#include "encoders/gs1/syntax_dictionary.h"

namespace kelm {

const Gs1SyntaxDictionary& gs1Dictionary();

// The embedded file's text, as the build found it (generated source).
std::string_view gs1DictionaryText();

// The same dictionary as the build read it, written out as records (generated source): a process
// builds it without reading the text, and it equals parseGs1SyntaxDictionary(gs1DictionaryText()).
Gs1SyntaxDictionary compiledGs1Dictionary();

}  // namespace kelm
