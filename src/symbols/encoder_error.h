// A payload that a symbology cannot carry. The message is shown to the user as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace kelm {

class EncoderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data is more than the symbol (a forced size, or the symbology's largest) holds.
class DataTooLongError : public EncoderError {
 public:
  using EncoderError::EncoderError;
};

}  // namespace kelm
