// The ZPL writer's text escaping with any bytes: a label whose QR Code payload and caption hold
// them is read back by a ZPL command parser as the commands a plain label has (the caption's, one
// group a line, as many as it breaks into), the payload's field data, its \XX escapes decoded, is
// the bytes given, and field data made of any caption reads back as it. Nothing in the data can
// end a field early or start a command of its own.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_native.h"

namespace {

struct Command {
  std::string name;  // "^FD", "~DG", …
  std::string parameters;
};

// ZPL as a printer reads it: a command is ^ or ~ and two characters, its parameters run to the
// next ^ or ~. Under ^FH, "\XX" in field data is the byte 0xXX.
std::vector<Command> parse(std::string_view zpl) {
  std::vector<Command> commands;
  std::size_t at = zpl.find_first_of("^~");
  while (at != std::string_view::npos) {
    if (at + 3 > zpl.size()) std::abort();  // a prefix cut short
    Command command{std::string(zpl.substr(at, 3)), {}};
    const std::size_t next = zpl.find_first_of("^~", at + 3);
    command.parameters = std::string(zpl.substr(at + 3, next == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : next - at - 3));
    commands.push_back(std::move(command));
    at = next;
  }
  return commands;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  std::abort();
}

std::string decoded(const std::string& data, bool hex) {
  if (!hex) return data;
  std::string bytes;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\\') {
      bytes += data[i];
      continue;
    }
    if (i + 2 >= data.size()) std::abort();  // an escape cut short
    bytes += static_cast<char>(hexValue(data[i + 1]) * 16 + hexValue(data[i + 2]));
    i += 2;
  }
  return bytes;
}

// The command names in order, and each field's data decoded.
struct Reading {
  std::vector<std::string> names;
  std::vector<std::string> fields;
};

Reading read(std::string_view zpl) {
  Reading reading;
  bool hex = false;
  for (const Command& c : parse(zpl)) {
    reading.names.push_back(c.name);
    if (c.name == "^FH") {
      if (c.parameters != "\\") std::abort();
      hex = true;
    } else if (c.name == "^FD") {
      reading.fields.push_back(decoded(c.parameters, hex));
    } else if (c.name == "^FS") {
      if (!c.parameters.empty() && c.parameters.find_first_not_of('\n') != std::string::npos)
        std::abort();
      hex = false;
    }
  }
  return reading;
}

kelm::zpl::NativeLabel labelOf(const std::string& payload, const std::string& caption) {
  const kelm::EncodeConfig config = kelm::EncodeConfig::matrix(
      kelm::Symbology::qrCode, payload, kelm::QrEcLevel::medium, 203.2, 0.5, 0.0, 0.5);
  return kelm::zpl::singleLabel(config, kelm::LabelCaption{caption, {}});
}

// The commands of a label without anything to escape, ^FH aside.
std::vector<std::string> withoutFh(std::vector<std::string> names) {
  std::erase(names, std::string("^FH"));
  return names;
}

// A plain label's commands with its one caption line's group given `lines` times.
std::vector<std::string> withCaptionLines(const std::vector<std::string>& plain, std::size_t lines) {
  const auto symbolEnd = std::find(plain.begin(), plain.end(), "^FS") + 1;
  const auto captionEnd = std::find(symbolEnd, plain.end(), "^FS") + 1;
  std::vector<std::string> names(plain.begin(), symbolEnd);
  for (std::size_t i = 0; i < lines; ++i) names.insert(names.end(), symbolEnd, captionEnd);
  names.insert(names.end(), captionEnd, plain.end());
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 2000) return 0;  // a QR Code holds at most 2953 bytes
  const std::size_t split = data[0] % size;
  const std::string payload(reinterpret_cast<const char*>(data) + 1, split);
  const std::string caption(reinterpret_cast<const char*>(data) + 1 + split, size - 1 - split);
  if (payload.empty() || caption.empty()) return 0;
  std::string zpl;
  try {
    zpl = labelOf(payload, caption).text();
  } catch (const kelm::zpl::ZplError&) {
    return 0;  // refused by name: a caption of so many lines that the label passes 32000 dots
  }
  const Reading got = read(zpl);
  const Reading plain = read(labelOf("A", "B").text());
  if (got.fields.empty() || plain.fields.size() != 2) std::abort();
  if (withoutFh(got.names) != withCaptionLines(withoutFh(plain.names), got.fields.size() - 1))
    std::abort();
  if (got.fields[0] != "MA," + payload) std::abort();
  // The field data alone, as a run's recall sends it, reads back too.
  const Reading field = read(kelm::zpl::fieldData(caption));
  if (field.fields.size() != 1 || field.fields[0] != caption) std::abort();
  return 0;
}
