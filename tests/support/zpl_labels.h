// ZPL text read back as the tests check it: labels split at ^XA … ^XZ, their numbers, their fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm::testing {

// The ^XA … ^XZ formats of `zpl` in order, each from ^XA to ^XZ inclusive. A failure is added
// when a format is not closed before the next opens, or when anything but line breaks lies
// between formats.
inline std::vector<std::string> zplLabels(std::string_view zpl) {
  std::vector<std::string> labels;
  std::size_t at = 0;
  while (at < zpl.size()) {
    const std::size_t open = zpl.find("^XA", at);
    const std::string_view between =
        zpl.substr(at, (open == std::string_view::npos ? zpl.size() : open) - at);
    for (const char c : between) {
      if (c != '\n' && c != '\r') {
        ADD_FAILURE() << "text outside a format at byte " << at;
        break;
      }
    }
    if (open == std::string_view::npos) break;
    const std::size_t close = zpl.find("^XZ", open);
    const std::size_t next = zpl.find("^XA", open + 3);
    if (close == std::string_view::npos || (next != std::string_view::npos && next < close)) {
      ADD_FAILURE() << "^XA at byte " << open << " is not closed by ^XZ";
      return labels;
    }
    labels.emplace_back(zpl.substr(open, close + 3 - open));
    at = close + 3;
  }
  return labels;
}

// Every byte printable ASCII or a line break (field data escaped with ^FH where needed), every
// ^FD closed by ^FS, every ^FH naming the backslash.
inline void expectCleanFields(std::string_view label) {
  for (const char c : label) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte == '\n') << "raw byte " << int(byte);
  }
  for (std::size_t at = label.find("^FD"); at != std::string_view::npos;
       at = label.find("^FD", at + 3)) {
    const std::size_t end = label.find("^FS", at);
    ASSERT_NE(end, std::string_view::npos) << "^FD at " << at << " has no ^FS";
    const std::string_view data = label.substr(at + 3, end - at - 3);
    EXPECT_EQ(data.find('^'), std::string_view::npos);
    EXPECT_EQ(data.find('~'), std::string_view::npos);
  }
  for (std::size_t at = label.find("^FH"); at != std::string_view::npos;
       at = label.find("^FH", at + 3)) {
    EXPECT_EQ(label.substr(at, 7), "^FH\\^FD");
  }
}

// The number after the first `command` ("^PW" → 812), or none.
inline std::optional<std::int64_t> zplNumber(std::string_view label, std::string_view command) {
  const std::size_t at = label.find(command);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t end = at + command.size();
  std::int64_t value = 0;
  bool any = false;
  while (end < label.size() && label[end] >= '0' && label[end] <= '9') {
    value = value * 10 + (label[end++] - '0');
    any = true;
  }
  return any ? std::optional<std::int64_t>(value) : std::nullopt;
}

// How often `what` occurs in `text`.
inline std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

}  // namespace kelm::testing
