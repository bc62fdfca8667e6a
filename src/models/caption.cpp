/*
 * Builds a caption from text, moving a given tail into the bold part only when the text ends with
 * it.
 */
#include "models/caption.h"

namespace kelm {

LabelCaption LabelCaption::hri(const std::string& text, const std::optional<std::string>& tail) {
  if (tail && !tail->empty() && text.size() >= tail->size() &&
      text.compare(text.size() - tail->size(), tail->size(), *tail) == 0) {
    return {text.substr(0, text.size() - tail->size()), *tail};
  }
  return {text, ""};
}

}  // namespace kelm
