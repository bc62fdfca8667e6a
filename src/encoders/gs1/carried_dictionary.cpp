#include "encoders/gs1/carried_dictionary.h"

namespace kelm {

const Gs1SyntaxDictionary& gs1Dictionary() {
  // The build has already read this text and checked every linter it names, so reading it
  // again cannot fail.
  static const Gs1SyntaxDictionary dictionary = parseGs1SyntaxDictionary(gs1DictionaryText());
  return dictionary;
}

}  // namespace kelm
