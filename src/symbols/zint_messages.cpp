/*
 * Rewrites zint's error texts as messages about the user's data. splitCode separates the "Error
 * NNN: " number from the text, and zintUserMessage picks a message by that number. Some messages
 * are fixed. Others are built from the AI named in the text, the value found in the data and the
 * lengths in the GS1 dictionary. Unknown codes, and texts without a number (code 0), fall back to
 * the symbology's name followed by zint's text with control characters escaped.
 */
#include "symbols/zint_messages.h"

#include <zint.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "encoders/gs1/application_identifiers.h"
#include "encoders/gs1/carried_dictionary.h"
#include "encoders/gs1_serial.h"
#include "models/message_text.h"

namespace kelm {
namespace {

std::string_view symbologyName(int zintSymbology) {
  switch (zintSymbology) {
    case BARCODE_GS1_128:
      return "GS1-128";
    case BARCODE_CODE128:
      return "Code 128";
    case BARCODE_CODE39:
      return "Code 39";
    case BARCODE_EANX_CHK:
      return "EAN-13";
    case BARCODE_UPCA_CHK:
      return "UPC-A";
    case BARCODE_QRCODE:
      return "QR Code";
    case BARCODE_DATAMATRIX:
      return "Data Matrix";
    default:
      // Capitalized so it can open the fallback and too-long sentences when the symbology has no
      // name here.
      return "The symbol";
  }
}

// The value that follows the AI in an element string, in bracket or parenthesis form, up to the
// next AI.
std::optional<std::string_view> aiValue(std::string_view data, std::string_view ai) {
  // The first character decides the form. For "(01)…(21)ABC" and AI "21", this searches for "(21)"
  // and returns "ABC", which is everything up to the next "(" or the end.
  const bool brackets = data.starts_with('[');
  const std::string open = (brackets ? "[" : "(") + std::string(ai) + (brackets ? "]" : ")");
  const std::size_t start = data.find(open);
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view value = data.substr(start + open.size());
  return value.substr(0, value.find(brackets ? '[' : '('));
}

// "259", and the text after "Error 259: ".
std::pair<int, std::string_view> splitCode(std::string_view errtxt) {
  constexpr std::string_view kPrefix = "Error ";
  // Without the prefix, or without a number after it, the code is 0, which the switch sends to its
  // default message.
  if (!errtxt.starts_with(kPrefix)) return {0, errtxt};
  errtxt.remove_prefix(kPrefix.size());
  int code = 0;
  const auto [end, ec] = std::from_chars(errtxt.data(), errtxt.data() + errtxt.size(), code);
  if (ec != std::errc()) return {0, errtxt};
  std::string_view rest = errtxt.substr(static_cast<std::size_t>(end - errtxt.data()));
  // "Error 259: Invalid data length for AI (21)" gives 259 and "Invalid data length for AI (21)".
  if (rest.starts_with(": ")) rest.remove_prefix(2);
  return {code, rest};
}

// The AI named in "… AI (21) …".
std::string_view namedAi(std::string_view text) {
  const std::size_t open = text.find("AI (");
  // Returns an empty view when no AI is named or the parenthesis is never closed.
  if (open == std::string_view::npos) return {};
  const std::size_t start = open + 4;
  const std::size_t close = text.find(')', start);
  return close == std::string_view::npos ? std::string_view{} : text.substr(start, close - start);
}

std::string wrongLength(std::string_view ai, std::string_view data) {
  // The generic text is kept when the dictionary does not know the AI.
  std::string message = aiLabel(ai) + " has a value of the wrong length";
  if (const Gs1AiSpec* entry = gs1Dictionary().find(ai)) {
    const int min = entry->minLength();
    const int max = entry->maxLength();
    // "digits" is used only when every component of the AI is numeric. A fixed length of 14 reads
    // "exactly 14 digits", and a range of 1 to 20 reads "1 to 20 characters".
    const bool numeric = std::all_of(entry->components.begin(), entry->components.end(),
                                     [](const Gs1Component& c) { return c.charset == 'N'; });
    message = aiLabel(ai) + " takes " +
              (min == max ? "exactly " + std::to_string(max)
                          : std::to_string(min) + " to " + std::to_string(max)) +
              (numeric ? " digits" : " characters");
  }
  // The value's actual length is added only when the value can be found in the data.
  if (const auto value = aiValue(data, ai)) {
    message += "; " + quotedExcerpt(*value) + " has " + std::to_string(value->size());
  }
  return message + ".";
}

// The text between the first pair of single quotes: "Invalid month '13'" gives "13".
std::string_view quotedPart(std::string_view text) {
  const std::size_t open = text.find('\'');
  if (open == std::string_view::npos) return {};
  const std::size_t close = text.find('\'', open + 1);
  // Without a closing quote, everything after the opening quote is returned.
  return close == std::string_view::npos ? text.substr(open + 1)
                                         : text.substr(open + 1, close - open - 1);
}

// zint's findings about one AI's value: "AI (21) position 2: Invalid CSET 82 character ' '",
// "AI (01) position 14: Bad checksum '9', expected '8'", "AI (17) position 3: Invalid month '13'".
std::string badCharacter(std::string_view text) {
  // For "AI (17) position 3: Invalid month '13'", who labels AI 17, position is "3", the detail is
  // "Invalid month '13'", and the result says month 13 does not exist.
  const std::string who = aiLabel(namedAi(text));
  const std::size_t colon = text.find(": ");
  const std::string_view detail = colon == std::string_view::npos ? text : text.substr(colon + 2);
  const std::size_t at = text.find("position ");
  const std::string position = at == std::string_view::npos
                                   ? ""
                                   : std::string(text.substr(at + 9, text.find(':', at) - at - 9));
  if (detail.starts_with("Invalid CSET 82 character")) {
    return who + ": character " + position + ", " + quotedFirstCharacter(quotedPart(detail)) +
           ", is not allowed; " + std::string(kCset82Description) + ".";
  }
  if (detail.starts_with("Bad checksum")) {
    // "Bad checksum '9', expected '8'"
    const std::string given(quotedPart(detail));
    // Searching from the comma skips the given digit's quotes, so "Bad checksum '9', expected '8'"
    // yields 9 and 8.
    const std::string expected(quotedPart(detail.substr(detail.find(','))));
    return who + ": the check digit is " + given + " but should be " + expected + ".";
  }
  if (detail.starts_with("Invalid month")) {
    return who + ": month " + std::string(quotedPart(detail)) + " does not exist.";
  }
  if (detail.starts_with("Invalid day")) {
    return who + ": day " + std::string(quotedPart(detail)) +
           " does not exist in that month (GS1 dates are YYMMDD).";
  }
  if (detail.starts_with("Non-numeric character")) {
    return who + ": character " + position + ", " + quotedFirstCharacter(quotedPart(detail)) +
           ", is not a digit; this AI takes digits only.";
  }
  // Findings not recognized above keep zint's detail, with control characters escaped, after the
  // AI and position.
  return who + ", character " + position + ": " + escapeControls(detail) + ".";
}

}  // namespace

std::string zintUserMessage(int zintSymbology, std::string_view errtxt, std::string_view data) {
  const std::string name(symbologyName(zintSymbology));
  const auto [code, text] = splitCode(errtxt);
  // zint checks GS1 data with whichever symbology it is asked for: its NUL refusal is the data's,
  // not a GS1-128's.
  if (std::string_view(text).find("NUL characters") != std::string_view::npos)
    return "GS1 data cannot hold NUL characters.";
  // Only codes 251 to 261 are GS1 data faults that come with fixed text or text built from the AI.
  // Length limits and unknown codes are handled after them.
  switch (code) {
    case 251:
      return "GS1 data cannot hold control characters such as line breaks or tabs.";
    case 253:
      return "The parentheses around the GS1 Application Identifiers do not match.";
    case 255:
    case 256:
    case 257:
      return "A GS1 Application Identifier is 2 to 4 digits in parentheses, such as (21).";
    case 258:
      return "Every GS1 Application Identifier needs a value; one here is empty.";
    case 259:
      return wrongLength(namedAi(text), data);
    case 260:
      return "(" + std::string(namedAi(text)) + ") is not a GS1 Application Identifier.";
    case 261:
      return badCharacter(text);
    case 323:  // Code 39
    case 340:  // Code 128
    case 344:  // GS1-128, in symbol characters
    {
      // The limit is the number after the first "(" in zint's text and stays 0 when there is none.
      const std::size_t open = text.find('(');
      int limit = 0;
      if (open != std::string_view::npos) {
        std::from_chars(text.data() + open + 1, text.data() + text.size(), limit);
      }
      // GS1-128's limit counts symbol characters, so the data's byte count is not quoted beside
      // it.
      if (code == 344) {
        return "The data is too long for one GS1-128 symbol: it holds at most " +
               std::to_string(limit) + " symbol characters (two digits share one).";
      }
      return "The data is too long for " + name + ": it holds at most " + std::to_string(limit) +
             " characters, and this has " + std::to_string(data.size()) + ".";
    }
    default:
      return name + ": " + escapeControls(text);
  }
}

}  // namespace kelm
