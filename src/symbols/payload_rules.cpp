/*
 * Validates and normalises a barcode payload per symbology before encoding. check runs its steps
 * in a fixed order: retail length and check digit for EAN-13 and UPC-A, then byte range, then
 * character set, then either the GS1-128 element-string checks or, when gs1 is set, the GS1
 * element rules, and finally QR capacity. Each step throws EncoderError with the message the user
 * reads, so the first failing step decides it. Only the retail step and the GS1-128 step change
 * the payload.
 */
#include "symbols/payload_rules.h"

#include <algorithm>
#include <cctype>

#include "encoders/gs1/element_rules.h"
#include "encoders/gs1/element_string.h"
#include "encoders/gtin.h"
#include "models/errors.h"
#include "models/gs1_text.h"
#include "models/message_text.h"
#include "symbols/encoder_error.h"
#include "symbols/qr_capacity.h"

namespace kelm {

namespace {

std::string quoted(std::string_view text) {
  return quotedExcerpt(text);
}

// The AIs and values of an element string, held to every rule of GS1's syntax dictionary;
// EncoderError says which one breaks.
Gs1Elements gs1Elements(std::string_view data) {
  // Parsing and syntax checks report FormatError; rethrowing turns it into the same EncoderError
  // the other checks throw, keeping its message.
  try {
    Gs1Elements elements = parseGs1Elements(data);
    checkGs1Elements(elements);
    return elements;
  } catch (const FormatError& e) {
    throw EncoderError(e.what());
  }
}

}  // namespace

// The QR value matches the version 40, level L entry of QrCapacity's table; Code 128, GS1-128 and
// Code 39 fall through to 1000, as does any value outside the switch.
std::size_t PayloadRules::maxBytes(Symbology symbology) {
  switch (symbology) {
    case Symbology::ean13:
      return 13;
    case Symbology::upcA:
      return 12;
    case Symbology::dataMatrix:
      return 1559;
    case Symbology::qrCode:
      return 2953;
    case Symbology::gs1_128:
    case Symbology::code128:
    case Symbology::code39:
      break;
  }
  return 1000;
}

namespace {

std::size_t minBytes(Symbology symbology) {
  // Only UPC-A has a floor above one byte; every other symbology rejects just empty data here.
  return symbology == Symbology::upcA ? 11 : 1;
}

// Digits of a retail symbol including its check digit.
std::size_t retailDigits(Symbology symbology) {
  return symbology == Symbology::upcA ? 12 : 13;
}

bool isDigit(char c) {
  // A plain range test on char, so it can be passed straight to std::all_of over a string_view.
  return c >= '0' && c <= '9';
}

bool carriesCharacter(Symbology symbology, unsigned char c) {
  // Decides per byte, so in the linear symbologies a multi-byte UTF-8 character already fails at
  // its first byte, which is at or above 0x80.
  switch (symbology) {
    case Symbology::ean13:
    case Symbology::upcA:
      return isDigit(static_cast<char>(c));
    case Symbology::code39:
      // Code 39 takes digits, upper-case letters only and the seven symbols listed; lower case
      // fails.
      return isDigit(static_cast<char>(c)) || (c >= 'A' && c <= 'Z') ||
             std::string_view(" -.$/+%").find(static_cast<char>(c)) != std::string_view::npos;
    case Symbology::gs1_128:
    case Symbology::code128:
      return c < 0x80;  // code sets A and B together cover ASCII
    case Symbology::qrCode:
    case Symbology::dataMatrix:
      break;
  }
  return true;  // 2D symbols carry any bytes
}

// The whole UTF-8 character that starts at `index` (a lone byte when malformed).
std::string characterAt(std::string_view data, std::size_t index) {
  std::size_t end = index + 1;
  // A lead byte at or above 0xC0 takes the continuation bytes (10xxxxxx) after it, so é (0xC3
  // 0xA9) is quoted whole; any other byte stands alone.
  if (static_cast<unsigned char>(data[index]) >= 0xC0) {
    while (end < data.size() && (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80)
      ++end;
  }
  return std::string(data.substr(index, end - index));
}

// The SGTIN syntax other than the element string that `data` is written in, if any.
std::optional<std::string> sgtinSyntaxOf(std::string_view data) {
  // Case-insensitive prefix test: each data character is lowered before comparing, so the prefixes
  // must be written in lower case.
  const auto startsWith = [&](std::string_view prefix) {
    return data.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), data.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  // Both URL schemes map to the Digital Link label and urn:epc: to the EPC tag URI label; anything
  // else yields nullopt and the caller uses its generic message.
  if (startsWith("https://") || startsWith("http://")) {
    return std::string(label(SgtinFormat::digitalLink));
  }
  if (startsWith("urn:epc:")) return std::string(label(SgtinFormat::epcTagUri));
  return std::nullopt;
}

}  // namespace

// These names appear in every EncoderError built here; a value outside the enumeration gets an
// empty name.
std::string_view PayloadRules::name(Symbology symbology) {
  switch (symbology) {
    case Symbology::gs1_128:
      return "GS1 128";
    case Symbology::code128:
      return "CODE 128";
    case Symbology::code39:
      return "CODE 39";
    case Symbology::ean13:
      return "EAN 13";
    case Symbology::upcA:
      return "UPC A";
    case Symbology::qrCode:
      return "QR-Code";
    case Symbology::dataMatrix:
      return "Data Matrix";
  }
  return "";
}

long long PayloadRules::qrDataBits(int version, QrEcLevel level) {
  // The byte capacity is what the data codewords hold after the 4-bit mode indicator and the
  // character count (8 bits up to version 9, 16 from version 10), in whole bytes: two codewords
  // less, or three.
  const int overhead = version <= 9 ? 2 : 3;
  // At version 9 a capacity of C bytes gives 8C + 16 bits: C bytes in byte mode take 8C + 12 and
  // fit, while C + 1 bytes take 8C + 20 and do not.
  return 8LL * (QrCapacity::byteCapacity(version, level) + overhead);
}

long long PayloadRules::qrByteModeBits(int version, long long byteCount) {
  const int countBits = version <= 9 ? 8 : 16;
  // 100 bytes take 4 + 8 + 800 = 812 bits at version 9, and 4 + 16 + 800 = 820 at version 10.
  return 4 + countBits + 8 * byteCount;
}

std::string PayloadRules::check(Symbology symbology, std::string_view data, QrEcLevel level,
                                std::optional<int> qrVersion, bool gs1) {
  std::string payload(data);
  if (symbology == Symbology::ean13 || symbology == Symbology::upcA) {
    // Runs before the byte range, so a 12-digit EAN-13 is already completed to 13 digits when
    // maxBytes is applied.
    payload = checkRetailLength(symbology, data);
  }
  checkByteRange(symbology, payload);
  checkCharacterSet(symbology, payload);
  if (symbology == Symbology::gs1_128) {
    // GS1-128 returns here, so neither the gs1 flag nor the QR capacity check applies to it.
    checkElementString(payload);
    return gs1_128Payload(payload);
  }
  // The result is discarded: with gs1 set this call only validates, throwing on the first broken
  // rule.
  if (gs1) gs1Elements(payload);
  if (symbology == Symbology::qrCode) {
    // With gs1 the capacity is measured with gs1EncodedLength of the element string rather than
    // its raw byte count.
    checkQrCapacity(gs1 ? gs1EncodedLength(payload) : static_cast<long long>(payload.size()), level,
                    qrVersion);
  }
  return payload;
}

std::string PayloadRules::gs1_128Payload(std::string_view data) {
  // The AIs are parsed and checked first, so a broken syntax rule is reported before the length
  // limit.
  const Gs1Elements elements = gs1Elements(data);
  const std::size_t characters = gs1DataCharacters(elements);
  // The count comes from gs1DataCharacters on the parsed elements, not from the size of the input
  // text.
  if (characters > kGs1_128MaxDataCharacters) {
    throw EncoderError("GS1-128 holds at most " + std::to_string(kGs1_128MaxDataCharacters) +
                       " data characters (AIs and values); this element string has " +
                       std::to_string(characters) +
                       ". Carry it in GS1 DataMatrix or GS1 QR Code, or leave AIs out.");
  }
  return gs1Bracketed(elements);
}

// Three outcomes by length: one digit short is completed, exactly full length is checksum-checked,
// and any other length throws.
std::string PayloadRules::checkRetailLength(Symbology symbology, std::string_view data) {
  const std::size_t digits = retailDigits(symbology);
  const std::string symbolName(name(symbology));
  const bool numeric = std::all_of(data.begin(), data.end(), isDigit);
  if (data.size() == digits - 1) {
    // Without its check digit the number is completed; non-digits fail the character check.
    return numeric ? std::string(data) + std::to_string(Gtin::checkDigit(data)) : std::string(data);
  }
  if (data.size() != digits) {
    throw EncoderError("Unable to encode " + quoted(data) + " to " + symbolName +
                       " Barcode, it is not " + std::to_string(digits) + " digits");
  }
  // A full-length value with non-digits skips the checksum and is left to checkCharacterSet.
  if (numeric) {
    const int computed = Gtin::checkDigit(data.substr(0, digits - 1));
    // data.back() - '0' turns the last digit into 0–9 for comparison with Gtin::checkDigit of the
    // leading digits.
    if (data.back() - '0' != computed) {
      throw EncoderError("Unable to encode " + quoted(data) + " to " + symbolName +
                         " Barcode, checksum " + quoted(data.substr(digits - 1)) + " should be " +
                         quoted(std::to_string(computed)));
    }
  }
  return std::string(data);
}

void PayloadRules::checkByteRange(Symbology symbology, std::string_view data) {
  const auto bytes = [](std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
  };
  // For 1001 bytes of Code 39 the message reads "… (1001 bytes), maximum length is 1000 bytes for
  // CODE 39 Barcode".
  const std::string head = "Unable to encode " + quoted(data) + " (" + bytes(data.size()) + ")";
  const std::string tail = " for " + std::string(name(symbology)) + " Barcode";
  if (data.size() > maxBytes(symbology)) {
    throw EncoderError(head + ", maximum length is " + bytes(maxBytes(symbology)) + tail);
  }
  // Every minimum is at least one byte, so empty data that reaches this point fails here.
  if (data.size() < minBytes(symbology)) {
    throw EncoderError(head + ", minimum length is " + bytes(minBytes(symbology)) + tail);
  }
}

void PayloadRules::checkCharacterSet(Symbology symbology, std::string_view data) {
  // Stops at the first byte the symbology cannot carry; in the ASCII-only sets that is the first
  // byte at or above 0x80, so characterAt quotes the whole character it begins.
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (!carriesCharacter(symbology, static_cast<unsigned char>(data[i]))) {
      throw EncoderError("Unable to encode " + quoted(characterAt(data, i)) + " to " +
                         std::string(name(symbology)) + " Barcode");
    }
  }
}

void PayloadRules::checkQrCapacity(long long bytes, QrEcLevel level,
                                   std::optional<int> qrVersion) {
  // With no version given, version 40 is the limit; a version outside 1–40 makes byteCapacity
  // throw std::out_of_range rather than EncoderError.
  const int version = qrVersion.value_or(QrCapacity::kMaxVersion);
  const long long bits = qrByteModeBits(version, bytes);
  if (bits > qrDataBits(version, level)) {
    throw EncoderError("Input too long: " + std::to_string(bytes) +
                       " bytes, but QR Code version " + std::to_string(version) +
                       " holds at most " +
                       std::to_string(QrCapacity::byteCapacity(version, level)) +
                       " bytes at EC level " + std::string(label(level)) + ".");
  }
}

void PayloadRules::checkElementString(std::string_view data) {
  // An element string starts with an AI in parentheses (or brackets); anything else would reach
  // the scanner as one unlabelled GS1 field.
  const bool brackets = !data.empty() && data.front() == '[';
  // The search starts at the beginning of data, so close is the first closing delimiter anywhere
  // in it.
  std::size_t close = data.find(brackets ? ']' : ')');
  // Only the first AI is tested here: (01)… passes with close 3, while "()x" fails on close > 1
  // and "(A1)x" on the digit test; the rest is left to gs1_128Payload.
  const bool startsWithAi =
      data.size() > 2 && (data.front() == '(' || brackets) && close != std::string_view::npos &&
      close > 1 &&
      std::all_of(data.begin() + 1, data.begin() + static_cast<std::ptrdiff_t>(close), isDigit);
  if (!startsWithAi) {
    // An SGTIN in another syntax: the way out is the data source's element-string format.
    if (const auto form = sgtinSyntaxOf(data)) {
      throw EncoderError("Unable to encode " + quoted(data) +
                         " to GS1 128 Barcode: GS1-128 carries GS1 element strings, not " + *form +
                         "s; set the SGTIN format to " + quoted(label(SgtinFormat::elementString)));
    }
    throw EncoderError("Unable to encode " + quoted(data) +
                       " to GS1 128 Barcode: GS1-128 carries GS1 element strings with each AI "
                       "in parentheses, such as (01)80614141123458(21)6789; write the data in "
                       "that form or choose Code 128");
  }
}

}  // namespace kelm
