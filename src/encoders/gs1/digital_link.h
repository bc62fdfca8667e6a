// GS1 Digital Link URIs built from element strings by the syntax dictionary's rules: the one
// primary key and its qualifiers in the path, in the dictionary's order, and only AIs the
// dictionary allows as data attributes in the query.
#pragma once

#include <string_view>

#include "encoders/gs1/element_string.h"
#include "encoders/gs1/syntax_dictionary.h"

namespace kelm {

// The URI on `base` (see digitalLinkBase) of `elements`, values percent-encoded. FormatError
// saying why when GS1 allows no Digital Link for them: no primary key, two primary keys, or an
// AI that may not be a data attribute ("AI (8200) product URL may not be in a GS1 Digital Link
// …").
std::string gs1DigitalLink(std::string_view base, const Gs1Elements& elements);
std::string gs1DigitalLink(std::string_view base, const Gs1Elements& elements,
                           const Gs1SyntaxDictionary& dictionary);

}  // namespace kelm
