// Picks the smallest symbol that holds the payload and states its printed size: for 1D and Data
// Matrix symbols, the size of the symbol the encoder draws.
#pragma once

#include <string>
#include <vector>

#include "models/encode_config.h"
#include "models/size_result.h"
#include "sizing/logo_ec.h"

namespace kelm {

class Sizer {
 public:
  static SizeResult compute(const EncodeConfig& config);

 private:
  static SizeResult dispatch(const EncodeConfig& config);
  static SizeResult qr(const EncodeConfig& config);
  static SizeResult dataMatrix(const EncodeConfig& config);
  static SizeResult linear(const EncodeConfig& config);
  static std::optional<LogoBudget> logo(const EncodeConfig& config,
                                        std::vector<std::string>& warnings, const LogoArea& area);
  static SizeResult overflow(const EncodeConfig& config, const std::string& message);
  // The encoder refuses the payload: no size, the encoder's message as the refusal.
  static SizeResult refused(const EncodeConfig& config, const std::string& message);
  static SizeResult unmeasurable(const EncodeConfig& config, std::vector<std::string> problems);
};

}  // namespace kelm
