// The PDF writer failed, or a page cannot hold what it must carry.
#pragma once

#include <stdexcept>
#include <string>

namespace kelm {

class PdfError : public std::runtime_error {
 public:
  explicit PdfError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelm
