// What a ZPL label cannot hold: a resolution no ZPL printer has, a label past ZPL's bounds, a
// design the printer's own commands cannot draw.
#pragma once

#include <stdexcept>
#include <string>

namespace kelm::zpl {

class ZplError : public std::runtime_error {
 public:
  explicit ZplError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelm::zpl
