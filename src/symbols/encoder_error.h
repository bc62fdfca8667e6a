// A payload that a symbology cannot carry. The message is shown to the user as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace kelm {

class EncoderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelm
