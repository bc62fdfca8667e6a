/*
 * Splits GS1 data as a scanner delivers it back into AI and value pairs by looking each AI up in
 * GS1's syntax dictionary, picks the AIM symbology identifier expected for a symbology and
 * payload, and formats elements in the bracketed form the log shows.
 */
#include "verify/scanned_gs1.h"

#include "encoders/gs1/carried_dictionary.h"

namespace kelm {

std::optional<Gs1Elements> scannedGs1Elements(std::string_view bytes) {
  constexpr char kGroupSeparator = '\x1D';
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  Gs1Elements elements;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Gs1AiSpec* spec = nullptr;
    std::string ai;
    // Tries prefixes of two, three, then four digits and takes the first one the dictionary knows,
    // so a shorter known AI wins over a longer one; a non-digit ends the search.
    for (std::size_t length = 2; length <= 4 && at + length <= bytes.size(); ++length) {
      const std::string candidate(bytes.substr(at, length));
      if (candidate.find_first_not_of("0123456789") != std::string::npos) break;
      spec = dictionary.find(candidate);
      if (spec != nullptr) {
        ai = candidate;
        break;
      }
    }
    if (spec == nullptr) return std::nullopt;
    at += ai.size();
    std::size_t end = bytes.find(kGroupSeparator, at);
    // A fixed-length AI takes its maximum length, clipped at the end of the data, whatever follows
    // it; a variable one runs to the next GS or to the end.
    if (spec->predefinedLength) {
      end = std::min(bytes.size(), at + static_cast<std::size_t>(spec->maxLength()));
    } else if (end == std::string_view::npos) {
      end = bytes.size();
    }
    // An empty value means the data does not read as GS1, so the whole parse fails and no partial
    // elements are returned.
    if (end == at) return std::nullopt;
    elements.push_back({ai, std::string(bytes.substr(at, end - at))});
    at = end;
    if (at < bytes.size() && bytes[at] == kGroupSeparator) ++at;
  }
  if (elements.empty()) return std::nullopt;
  return elements;
}

std::string expectedAim(Symbology symbology, bool gs1, std::string_view payload) {
  bool beyondAscii = false;
  // Any byte above 0x7F selects the ECI identifier for QR Code and Data Matrix, but GS1 data takes
  // precedence over it.
  for (char c : payload) beyondAscii = beyondAscii || static_cast<unsigned char>(c) > 0x7F;
  switch (symbology) {
    case Symbology::qrCode:
      return gs1 ? "]Q3" : beyondAscii ? "]Q2" : "]Q1";
    case Symbology::dataMatrix:
      return gs1 ? "]d2" : beyondAscii ? "]d4" : "]d1";
    case Symbology::gs1_128:
      return "]C1";
    case Symbology::code128:
      return "]C0";
    case Symbology::code39:
      return "]A0";
    case Symbology::ean13:
    case Symbology::upcA:
      return "]E0";
  }
  return "";
}

std::string shownElements(const Gs1Elements& elements) {
  std::string shown;
  for (const Gs1Element& e : elements) shown += "(" + e.ai + ")" + e.value;
  return shown;
}

}  // namespace kelm
