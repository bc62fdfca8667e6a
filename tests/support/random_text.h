// Reproducible payloads of a given length: the length seeds the generator.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace kelm::testing {

inline std::string randomText(int bytes, std::string_view alphabet) {
  std::mt19937 random(static_cast<unsigned>(bytes));
  std::string text;
  for (int i = 0; i < bytes; ++i)
    text += alphabet[random() % alphabet.size()];
  return text;
}

}  // namespace kelm::testing
