/*
 * Turns ZPL text into grayscale pictures of its labels, one for each ^XA … ^XZ pair that holds at
 * least one graphic field. forEachZplLabel walks the text command by command and keeps a
 * LabelState: label size, label home, field origin and the graphics collected so far. Each ^GFA
 * field is decoded into rows of packed bits, from either Z64 or ASCII hex (fromZplHex), and stored
 * at the current field origin. At ^XZ, drawn sizes a canvas to cover the label and every graphic,
 * sets each dot to 0 and hands the picture to the callback with the label's running number. Any ^B
 * barcode command other than ^BY stops the walk with a VerifyError.
 */
#include "verify/zpl_graphics.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "formats/zpl/zpl_code.h"
#include "verify/image_files.h"
#include "verify/verify_error.h"

namespace kelm {
namespace {

// Parses a leading decimal integer after any spaces. from_chars leaves value untouched when no
// digit starts the text or the number does not fit an int, so "" and "x" give fallback, while
// "12abc" gives 12.
int number(std::string_view text, int fallback) {
  int value = fallback;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Splits at every comma and keeps empty fields, so "" gives one empty field and "5,,7" gives
// three; callers can therefore always read f[0].
std::vector<std::string_view> fields(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// Callers either test for -1 first, or pass only the fill characters '0' and 'F' and digits that
// already passed that test.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// ASCII hex with ZPL's compression: G–Y repeat the next digit 1–19 times, g–z 20–400 times, ","
// fills the row with 0, "!" with F, ":" repeats the previous row.
std::vector<std::uint8_t> fromZplHex(std::string_view data, int total, int rowBytes) {
  // total only sizes the reservation; the length of the result comes from the data, and the caller
  // pads or cuts it to total.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(total));
  std::string row;  // hex digits of the row under way
  std::string previous;
  // Each byte is two hex digits, so rowBytes 3 makes rows of 6 digits.
  const std::size_t rowDigits = static_cast<std::size_t>(rowBytes) * 2;
  // Pads the row under way to a full row with fill, packs each digit pair into a byte and keeps
  // the row for ':'. With rowBytes 2, the row "A" with fill '0' becomes "A000", which gives 0xA0,
  // 0x00.
  const auto endRow = [&](char fill) {
    row.resize(rowDigits, fill);
    for (std::size_t i = 0; i < rowDigits; i += 2) {
      bytes.push_back(static_cast<std::uint8_t>(hexValue(row[i]) * 16 + hexValue(row[i + 1])));
    }
    previous = row;
    row.clear();
  };
  // Repeat letters add up until a digit uses them: "gH7" repeats 7 twenty plus two times, 22 in
  // all.
  int repeat = 0;
  for (char c : data) {
    if (c == '\n' || c == '\r' || c == ' ') continue;
    if (c >= 'G' && c <= 'Y') {
      // 'G' counts 1 and 'Y' counts 19.
      repeat += c - 'F';
    } else if (c >= 'g' && c <= 'z') {
      // 'g' counts 20 and 'z' counts 400.
      repeat += (c - 'f') * 20;
    } else if (c == ',') {
      endRow('0');
    } else if (c == '!') {
      endRow('F');
    } else if (c == ':') {
      if (previous.empty()) throw VerifyError("a ZPL graphic field repeats a row before its first");
      row = previous;
      endRow('0');
    } else if (hexValue(c) >= 0) {
      // A digit with no pending repeat counts once.
      row.append(static_cast<std::size_t>(std::max(repeat, 1)), c);
      repeat = 0;
      // A run can go past the end of the row. With rowBytes 1 (2 digits), "JA" appends "AAAA", and
      // this loop emits two rows of 0xAA.
      while (row.size() >= rowDigits) {
        const std::string rest = row.substr(rowDigits);
        row.resize(rowDigits);
        endRow('0');
        row = rest;
      }
    } else {
      throw VerifyError(std::string("a ZPL graphic field holds '") + c + "', which is no hex digit");
    }
  }
  // Digits that no ',' or '!' closed still make a row, padded with '0'.
  if (!row.empty()) endRow('0');
  return bytes;
}

// Label under construction between ^XA and ^XZ, in dots. fieldX/fieldY already include the home
// offset, and each Graphic holds rows of rowBytes packed bytes.
struct LabelState {
  int width = 0;
  int length = 0;
  int homeX = 0;
  int homeY = 0;
  int fieldX = 0;
  int fieldY = 0;
  struct Graphic {
    int x, y, rowBytes;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Graphic> graphics;
};

// The canvas is the larger of the label's ^PW × ^LL and the extent of every graphic, where rows =
// bytes / rowBytes. A graphic at x 100 with rowBytes 10 needs a width of 180 even when ^PW is 0.
// The product is taken as long long before anything is allocated.
GrayImage drawn(const LabelState& label, double dpi) {
  int width = label.width;
  int height = label.length;
  for (const auto& g : label.graphics) {
    width = std::max(width, g.x + g.rowBytes * 8);
    height = std::max(height, g.y + static_cast<int>(g.bytes.size()) / std::max(g.rowBytes, 1));
  }
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxImageSamples) {
    throw VerifyError("a ZPL label has no size Kelm can verify");
  }
  GrayImage image(width, height);
  image.dpi = dpi;
  for (const auto& g : label.graphics) {
    const int rows = static_cast<int>(g.bytes.size()) / std::max(g.rowBytes, 1);
    for (int r = 0; r < rows; ++r) {
      for (int b = 0; b < g.rowBytes; ++b) {
        const std::uint8_t byte = g.bytes[static_cast<std::size_t>(r) * g.rowBytes + b];
        // Bits run most significant first, so 0x80 is the leftmost dot. The size computed above
        // covers the right and bottom edges; dots at negative coordinates are dropped.
        for (int bit = 0; bit < 8; ++bit) {
          const int x = g.x + b * 8 + bit;
          const int y = g.y + r;
          if ((byte & (0x80 >> bit)) && x >= 0 && y >= 0) image.at(x, y) = 0;
        }
      }
    }
  }
  return image;
}

}  // namespace

void forEachZplLabel(std::string_view zpl, double dpi,
                     const std::function<void(int, GrayImage&&)>& label) {
  LabelState state;
  bool open = false;
  int count = 0;
  // Each command runs from a '^' or '~' to the next one: its first three characters are its name
  // and the rest are its arguments.
  std::size_t at = zpl.find_first_of("^~");
  while (at != std::string_view::npos) {
    const std::size_t next = zpl.find_first_of("^~", at + 1);
    const std::string_view command = zpl.substr(at, next == std::string_view::npos ? zpl.npos : next - at);
    const std::string_view name = command.substr(0, std::min<std::size_t>(3, command.size()));
    const std::string_view args = command.size() > 3 ? command.substr(3) : std::string_view{};
    // ^XA discards everything gathered before it, including the graphics of a label never closed.
    if (name == "^XA") {
      state = LabelState{};
      open = true;
    } else if (name == "^XZ" && open) {
      open = false;
      if (!state.graphics.empty()) label(++count, drawn(state, dpi));
    } else if (name == "^PW") {
      state.width = number(args, 0);
    } else if (name == "^LL") {
      state.length = number(args, 0);
    } else if (name == "^LH") {
      const auto f = fields(args);
      state.homeX = number(f[0], 0);
      state.homeY = f.size() > 1 ? number(f[1], 0) : 0;
    } else if (name == "^FO") {
      const auto f = fields(args);
      // The home is added when ^FO is read, so a later ^LH does not move fields already placed.
      state.fieldX = state.homeX + number(f[0], 0);
      state.fieldY = state.homeY + (f.size() > 1 ? number(f[1], 0) : 0);
    } else if (name == "^GF") {
      const auto f = fields(args);
      // ^GF's fields are the compression type, the binary byte count, the graphic byte count, the
      // bytes per row, and then the data.
      if (f.size() < 5 || f[0] != "A") throw VerifyError("a ZPL graphic field is not ^GFA,…");
      const int total = number(f[2], 0);
      const int rowBytes = number(f[3], 0);
      // Each byte holds eight dots, so total is bounded by kMaxImageSamples / 8.
      if (total <= 0 || rowBytes <= 0 || total > kMaxImageSamples / 8) {
        throw VerifyError("a ZPL graphic field states no usable size");
      }
      // The data runs to the next command; Z64 data holds colons of its own.
      std::string_view data = args.substr(f[0].size() + f[1].size() + f[2].size() + f[3].size() + 4);
      std::vector<std::uint8_t> bytes;
      if (data.starts_with(":Z64:")) {
        while (!data.empty() && (data.back() == '\n' || data.back() == '\r')) data.remove_suffix(1);
        try {
          bytes = zpl::fromZ64(data);
        } catch (const std::exception& e) {
          throw VerifyError(std::string("a ZPL graphic field cannot be read: ") + e.what());
        }
      } else {
        bytes = fromZplHex(data, total, rowBytes);
      }
      // Short data is padded with zero bytes, which draw no dots, and long data is cut to total.
      bytes.resize(static_cast<std::size_t>(total), 0);
      state.graphics.push_back({state.fieldX, state.fieldY, rowBytes, std::move(bytes)});
    } else if (name.size() == 3 && name[0] == '^' && name[1] == 'B' && name[2] != 'Y') {
      throw VerifyError("the ZPL draws its codes with the printer's own barcode command " +
                        std::string(name) +
                        "; verify a scan of the printed label, or export with zpl.mode=graphic");
    }
    at = next;
  }
}

}  // namespace kelm
