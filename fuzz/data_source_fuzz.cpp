// Data source resolution with any field contents: resolve() never throws, and a payload it
// gives follows the rules of its syntax; encodeWith and the serial encoder of a run agree.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "encoders/gs1_serial.h"
#include "encoders/sgtin.h"
#include "labels/batch.h"
#include "models/data_source.h"
#include "models/errors.h"
#include "models/utf.h"

namespace {

using namespace kelm;

// The next field: up to the next NUL, as valid UTF-8 (every text field of the workspace is).
std::string nextField(std::string_view& rest) {
  const std::size_t end = rest.find('\0');
  const std::string field = utf::sanitize(rest.substr(0, end));
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return field;
}

// The payload, or none for the two validation failures; anything else escapes.
template <class Fn>
std::optional<std::string> attempt(Fn&& fn) {
  try {
    return fn();
  } catch (const FormatError&) {
  } catch (const ArgumentError&) {
  }
  return std::nullopt;
}

void checkSgtinPayload(const DataSourceInput& input, SgtinFormat format,
                       const std::string& payload) {
  switch (format) {
    case SgtinFormat::digitalLink:
      if (!payload.starts_with(digitalLinkBase(input.digitalLinkDomain) + "/01/")) std::abort();
      if (payload.find(' ') != std::string::npos) std::abort();
      break;
    case SgtinFormat::epcTagUri:
      if (!payload.starts_with("urn:epc:id:sgtin:")) std::abort();
      for (const char c : payload) {
        if (c == '/' || c == '"' || c == '<' || c == '>' || c == '&' || c == '?') std::abort();
      }
      break;
    case SgtinFormat::elementString:
      // Bracket form, the serial last: no value may reopen an AI.
      if (!payload.starts_with("[01]")) std::abort();
      if (!payload.ends_with("[21]" + input.serial)) std::abort();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const auto kinds = EnumValues<DataSourceKind>::all;
  const auto formats = EnumValues<SgtinFormat>::all;
  DataSourceInput input;
  input.kind = kinds[data[0] % kinds.size()];
  input.sgtinFormat = formats[data[1] % formats.size()];
  input.companyPrefixLength = static_cast<std::int8_t>(data[2]);
  std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  input.rawText = nextField(rest);
  input.gtin = nextField(rest);
  input.serial = nextField(rest);
  input.digitalLinkDomain = nextField(rest);
  input.nsn = nextField(rest);
  input.lot = nextField(rest);
  input.expiry = nextField(rest);
  input.extraAis = nextField(rest);

  const Resolution resolution = input.resolve();  // total: it must not throw
  if (resolution.payload.has_value() == resolution.error.has_value()) std::abort();
  if (resolution.payload && input.kind == DataSourceKind::sgtin) {
    checkGs1Serial(input.serial);  // a payload was made, so the serial is valid
    checkSgtinPayload(input, input.sgtinFormat, *resolution.payload);
  }

  for (const std::optional<SgtinFormat> format :
       {std::optional<SgtinFormat>{}, std::optional(SgtinFormat::elementString),
        std::optional(SgtinFormat::digitalLink), std::optional(SgtinFormat::epcTagUri)}) {
    const auto direct = attempt([&] { return input.encodeWith(input.serial, format); });
    const auto viaRun = attempt([&] { return input.serialEncoder(format)(input.serial); });
    if (direct != viaRun) std::abort();
  }

  // A sheet of this source: refused early or built, never both, never half.
  AppSettings sheet;
  sheet.mode = AppMode::comboSerial;
  sheet.data = input;
  sheet.batchPrefix = input.serial;
  sheet.batchCount = 3;
  const bool refused = batchRefusal(sheet).has_value();
  const std::optional<Batch> batch = buildBatchFor(sheet);
  if (refused && batch) std::abort();
  return 0;
}
