/*
 * Validates an SGTIN serial against AI (21). A fast path accepts non-empty text of at most 20
 * bytes that are all set-82 characters. Only a serial that fails it is measured in characters and
 * diagnosed.
 */
#include "encoders/gs1_serial.h"

#include <algorithm>
#include <string>

#include "encoders/text_scan.h"
#include "models/errors.h"
#include "models/message_text.h"
#include "models/utf.h"

namespace kelm {

bool isCset82(char c) {
  constexpr std::string_view kSymbols = "!\"%&'()*+,-./:;<=>?_";
  return isAsciiAlnum(c) || kSymbols.find(c) != std::string_view::npos;
}

void checkGs1Serial(std::string_view serial) {
  if (serial.empty()) throw FormatError("SGTIN serial must not be empty", std::string(serial));
  const auto bad = std::find_if_not(serial.begin(), serial.end(), isCset82);
  if (serial.size() <= kMaxSerialCharacters && bad == serial.end()) return;

  // Set 82 is ASCII, so a valid serial's bytes are its characters; the count is of characters
  // as the user sees them.
  const std::size_t characters = utf::utf16Length(utf::sanitize(serial));
  // Length is reported before any bad character, so an over-long serial that also holds a stray
  // symbol is told only about its length.
  if (characters > kMaxSerialCharacters) {
    throw FormatError("SGTIN serial must be at most " + std::to_string(kMaxSerialCharacters) +
                          " characters (got " + std::to_string(characters) + ")",
                      std::string(serial), static_cast<std::int64_t>(characters));
  }
  // Here the length has passed, and the quoted character is the first byte outside set 82 together
  // with what follows it.
  throw FormatError(
      "SGTIN serial cannot hold " +
          quotedFirstCharacter(serial.substr(static_cast<std::size_t>(bad - serial.begin()))) +
          ": " + std::string(kCset82Description),
      std::string(serial));
}

}  // namespace kelm
