// Project files: the whole workspace as an indented JSON document, written whole and read
// tolerantly. Reading either yields complete settings or fails; it never fails half-way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "models/app_settings.h"

namespace kelm {

// The text is not a project this program can open: not UTF-8, not JSON, not an object at the
// top, a section that is neither an object nor null, or an integer member that is not finite.
class ProjectFormatError : public std::runtime_error {
 public:
  explicit ProjectFormatError(std::string reason);
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

class ProjectIo {
 public:
  static constexpr std::string_view kFormatTag = "Kelm Project";
  static constexpr int kVersion = 1;
  // Larger files are refused rather than read whole; a project is a few hundred bytes.
  static constexpr std::uint64_t kMaxFileBytes = 16 * 1024 * 1024;
  // Deeper nesting is refused before it is built; a project nests two levels.
  static constexpr int kMaxNesting = 64;

  // Every member in file order; enumerations by value name, "imagePath" null when there is none.
  static nlohmann::ordered_json toMap(const AppSettings& settings);
  // The file text: toMap indented by two spaces, doubles always with a fractional part.
  static std::string encode(const AppSettings& settings);

  // Parses the text and reads it with fromMap; throws ProjectFormatError.
  static AppSettings decode(std::string_view text);
  // Reads every member by its type, falling back member by member to the defaults. Throws
  // ProjectFormatError for a section that is present but neither an object nor null, or an
  // integer member holding a number that is not finite. Integers are truncated toward zero;
  // finite numbers beyond the int64 range saturate at its ends.
  static AppSettings fromMap(const nlohmann::ordered_json& map);

  // Encodes, then replaces the file atomically; throws FileWriteError and leaves any previous
  // file intact. The path is used as given (no extension is added).
  static void saveToPath(const AppSettings& settings, const std::filesystem::path& path);
  // Reads at most kMaxFileBytes and decodes; throws FileReadError (FileTooLargeError for a file
  // over the limit) or ProjectFormatError.
  static AppSettings openFromPath(const std::filesystem::path& path);

 private:
  // The value whose name equals the raw JSON string exactly, else the fallback.
  template <class E>
  static E byName(std::span<const E> values, const nlohmann::ordered_json& raw, E fallback);
};

}  // namespace kelm
