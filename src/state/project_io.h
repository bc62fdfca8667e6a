// Project files: the whole workspace as an indented JSON document, written whole and read
// tolerantly. Reading either yields complete settings or fails; it never fails half-way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// A project as read: its settings and what the reading passed over.
struct ProjectReading {
  AppSettings settings;
  // Each named: a format marker that is missing or another's, a version other than this one,
  // every member that fell back to its default, and the first few members that were ignored.
  std::vector<std::string> warnings;
  // Ignored members beyond those named in `warnings`.
  std::size_t moreIgnored = 0;

  // At most `maxLines` lines for a reader: the first warnings, and in the last line how many
  // more there were. Empty when the file was read as written.
  std::vector<std::string> summary(std::size_t maxLines) const;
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

  // Parses the text and reads it with fromMap; throws ProjectFormatError. Members a project
  // file does not hold are passed over as they are parsed, so reading takes time linear in the
  // text whatever its shape.
  static AppSettings decode(std::string_view text);
  // decode, telling what it passed over.
  static ProjectReading read(std::string_view text);
  // Reads every member by its type, falling back member by member to the defaults. Throws
  // ProjectFormatError for a section that is present but neither an object nor null, or an
  // integer member holding a number that is not finite. Integers are truncated toward zero;
  // finite numbers beyond the int64 range saturate at its ends.
  static AppSettings fromMap(const nlohmann::ordered_json& map);
  // fromMap, telling which members fell back to their defaults and whether the format marker
  // and version are this program's.
  static ProjectReading readMap(const nlohmann::ordered_json& map);

  // The file text for a project saved at `path`: a logo inside the project's folder is written
  // relative to it, so the folder can be moved with its logo.
  static std::string encodeFor(const AppSettings& settings, const std::filesystem::path& path);
  // encodeFor, then replaces the file atomically; throws FileWriteError and leaves any previous
  // file intact. The path is used as given (no extension is added).
  static void saveToPath(const AppSettings& settings, const std::filesystem::path& path);
  // Reads at most kMaxFileBytes and decodes; a relative logo path is taken from the project's
  // folder, not the current one. Throws FileReadError (FileTooLargeError for a file over the
  // limit) or ProjectFormatError.
  static AppSettings openFromPath(const std::filesystem::path& path);
  // openFromPath, telling what the reading passed over.
  static ProjectReading readFromPath(const std::filesystem::path& path);

 private:
  // The value whose name equals the raw JSON string exactly, else the fallback.
  template <class E>
  static E byName(std::span<const E> values, const nlohmann::ordered_json& raw, E fallback);
};

}  // namespace kelm
