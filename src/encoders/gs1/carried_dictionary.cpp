#include "encoders/gs1/carried_dictionary.h"

namespace kelm {

const Gs1SyntaxDictionary& gs1Dictionary() {
  // The build has read the text, checked every linter it names and compiled the records, so a
  // start reads nothing.
  static const Gs1SyntaxDictionary dictionary = compiledGs1Dictionary();
  return dictionary;
}

}  // namespace kelm
