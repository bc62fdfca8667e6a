// A print job that could not be handed over: CUPS not running, no such printer, a raw port that
// does not answer. The message says which, in one line.
#pragma once

#include <stdexcept>
#include <string>

namespace kelm::printing {

class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelm::printing
