// A file `kelm verify` cannot read, or a request it cannot carry out; the message says why.
#pragma once

#include <stdexcept>

namespace kelm {

class VerifyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelm
