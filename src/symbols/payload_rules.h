// The checks a payload passes before it reaches the encoder, in a fixed order, each with the
// message the user sees. The preview runs the same checks to explain why nothing is drawn.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/symbology.h"

namespace kelm {

class PayloadRules {
 public:
  // The symbology's name in messages: "GS1 128", "CODE 128", "QR-Code", ...
  static std::string_view name(Symbology symbology);

  // The payload to encode: as given, except that EAN-13 and UPC-A get their check digit appended
  // when it is left off, and GS1-128 gets its element string in bracket form (from parentheses
  // or brackets). Throws EncoderError at the first failing check. For QR Code the data must fit
  // `qrVersion` (version 40 when none) at `level` in byte mode. With `gs1` the data is an element
  // string in bracket form, checked for repeated and unpaired AIs.
  static std::string check(Symbology symbology, std::string_view data, QrEcLevel level,
                           std::optional<int> qrVersion, bool gs1 = false);

  // The most bytes any symbol of the symbology carries (QR Code: version 40 at level L).
  static std::size_t maxBytes(Symbology symbology);

  // Data bits a version holds at a level, and the bits a byte-mode segment of `byteCount`
  // bytes takes in that version (mode indicator, character count, data).
  static long long qrDataBits(int version, QrEcLevel level);
  static long long qrByteModeBits(int version, long long byteCount);

 private:
  static std::string checkRetailLength(Symbology symbology, std::string_view data);
  static void checkByteRange(Symbology symbology, std::string_view data);
  static void checkCharacterSet(Symbology symbology, std::string_view data);
  static void checkQrCapacity(long long bytes, QrEcLevel level, std::optional<int> qrVersion);
  static void checkElementString(std::string_view data);
  static std::string gs1_128Payload(std::string_view data);
};

}  // namespace kelm
