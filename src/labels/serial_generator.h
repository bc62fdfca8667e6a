// Unguessable serials for a production run: drawn from the operating system's cryptographic
// random source, unique within the run, and short enough for GS1 AI (21).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelm {

enum class SerialAlphabet { Digits, Alphanumeric };

inline constexpr std::size_t kMaxGeneratedSerials = 1'000'000;
inline constexpr std::size_t kDefaultSerialLength = 16;
// The largest chance of guessing a valid serial a run may have: 1 in 10,000.
inline constexpr long double kMaxGuessChance = 1.0e-4L;

struct SerialRequest {
  std::size_t count = 0;
  std::size_t length = kDefaultSerialLength;
  SerialAlphabet alphabet = SerialAlphabet::Digits;
};

// The characters serials are drawn from: all of them in GS1 character set 82.
std::string_view alphabetCharacters(SerialAlphabet alphabet);

// The chance that a serial picked at random is one of the run's: count / alphabet^length.
long double guessChance(const SerialRequest& request);

// "1 in 10,000,000,000" (or "1 in 1.0e+20" past 10^15): how the chance is stated.
std::string guessChanceText(long double chance);

// Throws ArgumentError naming the first parameter that makes the run unusable: a count outside
// 1–1,000,000, a length outside AI (21)'s 1–20, or a chance of guessing above 1 in 10,000.
void checkSerialRequest(const SerialRequest& request);

// `request.count` distinct serials, one a line each ending in "\n", in the order drawn. Checks
// the request first; throws std::system_error when the random source fails.
std::string generateSerials(const SerialRequest& request);

}  // namespace kelm
