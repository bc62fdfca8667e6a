/*
 * Writes the settings as a project JSON document and reads one back, keeping the defaults for
 * members it cannot use. Writing walks projectMembers(), placing each value under its section;
 * encodeFor rewrites a logo path inside the project's folder as a relative one, and saveToPath
 * writes the file atomically. Reading checks UTF-8, lets parseProjectText keep only known members,
 * then readMap checks the marker and reads each member with a tolerant reader for its type, adding
 * a warning whenever the default stays. readFromPath then resolves the logo and list paths from
 * the project's folder.
 */
#include "state/project_io.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "models/message_text.h"
#include "models/utf.h"
#include "state/atomic_file.h"
#include "state/json_text.h"
#include "state/number_text.h"
#include "state/project_members.h"
#include "state/project_parse.h"

namespace kelm {
namespace {

using Json = nlohmann::ordered_json;

// The stored type T of a FieldAccess<T>, taken from the result_type of its get std::function; the
// visit lambdas below branch on it at compile time.
template <class Access>
using FieldType = typename std::decay_t<decltype(std::declval<Access>().get)>::result_type;

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string jsonTypeName(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  if (value.is_object()) return "an object";
  // Anything else, such as null, is named by the library's own type name.
  return value.type_name();
}

// Enumerations are written by value name and a missing logo path as JSON null; text, doubles and
// integers convert to JSON directly.
Json writeMember(const ProjectMember& member, const AppSettings& settings) {
  return std::visit(
      [&](const auto& access) -> Json {
        using T = FieldType<decltype(access)>;
        const T value = access.get(settings);
        if constexpr (std::is_enum_v<T>) {
          return std::string(enumName(value));
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
          return value ? Json(*value) : Json(nullptr);
        } else {
          return value;
        }
      },
      member.field);
}

// Tolerant readers: the value when the raw JSON holds a usable one, otherwise none (the
// default stays).
std::optional<std::string> readString(const Json& raw) {
  // A non-string yields none, so the caller keeps the default; a string passes through
  // utf::sanitize before it is stored.
  if (!raw.is_string()) return std::nullopt;
  return utf::sanitize(raw.get_ref<const std::string&>());
}

std::optional<double> readDouble(const Json& raw) {
  if (raw.is_number()) {
    const double value = raw.get<double>();
    // Only a map built in code can hold these; a parsed file cannot.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
  }
  // A number written as text is accepted too, e.g. "2.5" reads as 2.5 when parseDecimalText
  // accepts it.
  if (raw.is_string()) return parseDecimalText(raw.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::int64_t> readInteger(const Json& raw, const ProjectMember& member) {
  if (raw.is_number_unsigned()) {
    // An unsigned number above the int64 maximum clamps to it, e.g. 18446744073709551615 reads as
    // 9223372036854775807.
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(raw.get<std::uint64_t>(), kMax));
  }
  if (raw.is_number_integer()) return raw.get<std::int64_t>();
  if (raw.is_number_float()) {
    const double value = raw.get<double>();
    // Unlike the other readers, this throws instead of falling back, so a non-finite integer
    // member rejects the whole file.
    if (!std::isfinite(value)) {
      throw ProjectFormatError(inQuotes(member.name()) + " holds a number that is not finite");
    }
    return truncateToInt64(value);
  }
  if (raw.is_string()) {
    // Text is parsed with saturation on overflow, unlike the command line's strict parse, which
    // rejects it.
    return parseIntegerText(raw.get_ref<const std::string&>(), IntegerOverflow::saturate);
  }
  return std::nullopt;
}

// The sections, each as an object; a missing or null section reads as an empty one.
std::array<const Json*, kProjectSections.size()> sectionsOf(const Json& map, const Json& empty) {
  // Each slot points either into `map` or at `empty`, so the caller's `empty` must outlive the
  // array.
  std::array<const Json*, kProjectSections.size()> sections{};
  for (std::size_t i = 0; i < kProjectSections.size(); ++i) {
    const std::string name(kProjectSections[i]);
    const auto it = map.find(name);
    if (it == map.end() || it->is_null()) {
      sections[i] = &empty;
    } else if (it->is_object()) {
      sections[i] = &*it;
    } else {
      // Example: "print": 5 throws with the reason the "print" member is a number, not an object.
      throw ProjectFormatError("the " + inQuotes(name) + " member is " + jsonTypeName(*it) +
                               ", not an object");
    }
  }
  return sections;
}

// What a member's value must be in a file, as a warning says it.
std::string expectedInFile(const ProjectMember& member) {
  return std::visit(
      [&](const auto& access) -> std::string {
        using T = FieldType<decltype(access)>;
        // The file wording replaces member.expected() for the two text types; every other type
        // keeps the command line's wording.
        if constexpr (std::is_same_v<T, std::string>) return "text";
        if constexpr (std::is_same_v<T, std::optional<std::string>>) return "a file path or null";
        return member.expected();
      },
      member.field);
}

// A value as a warning names it: a string quoted, anything else by its kind.
std::string shownValue(const Json& raw) {
  if (raw.is_string()) return quotedExcerpt(raw.get_ref<const std::string&>());
  if (raw.is_null()) return "null";
  return jsonTypeName(raw);
}

// Example: logo.imagePath holding 5 gives "logo.imagePath holds a number, not a file path or null;
// the default is used".
std::string fallbackWarning(const ProjectMember& member, const Json& raw) {
  return member.name() + " holds " + shownValue(raw) + ", not " + expectedInFile(member) +
         "; the default is used";
}

// Warnings for a format marker that is missing or another's, and a version other than ours.
void checkMarker(const Json& map, std::vector<std::string>& warnings) {
  const auto format = map.find("format");
  const std::string expected = "\"" + std::string(ProjectIo::kFormatTag) + "\"";
  // A missing marker is only warned about; reading still goes on.
  if (format == map.end()) {
    warnings.push_back("it has no \"format\": " + expected + " marker");
  } else if (!format->is_string() ||
             format->get_ref<const std::string&>() != ProjectIo::kFormatTag) {
    warnings.push_back("its \"format\" is " + shownValue(*format) + ", not " + expected);
  }
  const auto version = map.find("version");
  // A missing version is silent. The comparison is done as a double, so 1.0 matches 1; a version
  // of 2 gives "its "version" is 2, not 1".
  if (version != map.end() &&
      !(version->is_number() && version->get<double>() == ProjectIo::kVersion)) {
    const std::string shown = version->is_number() ? version->dump() : shownValue(*version);
    warnings.push_back("its \"version\" is " + shown + ", not " +
                       std::to_string(ProjectIo::kVersion));
  }
}

const Json& sectionFor(const ProjectMember& member,
                       const std::array<const Json*, kProjectSections.size()>& sections) {
  // Every section in the member table is listed in kProjectSections, so the found index always
  // lies within the array.
  const auto it = std::find(kProjectSections.begin(), kProjectSections.end(), member.section);
  return *sections[static_cast<std::size_t>(it - kProjectSections.begin())];
}

}  // namespace

ProjectFormatError::ProjectFormatError(std::string reason)
    : std::runtime_error("not a Kelm project: " + reason), reason_(std::move(reason)) {}

template <class E>
E ProjectIo::byName(std::span<const E> values, const Json& raw, E fallback) {
  // A non-string or a name matching no value gives the fallback; names are compared exactly, case
  // included.
  if (!raw.is_string()) return fallback;
  const std::string& name = raw.get_ref<const std::string&>();
  const auto match =
      std::find_if(values.begin(), values.end(), [&](E v) { return enumName(v) == name; });
  return match == values.end() ? fallback : *match;
}

Json ProjectIo::toMap(const AppSettings& settings) {
  // The format and version keys come first, then every section is created in kProjectSections
  // order, so the ordered map keeps that order whatever order the members are filled in.
  Json map = Json::object();
  map["format"] = kFormatTag;
  map["version"] = kVersion;
  for (std::string_view section : kProjectSections)
    map[std::string(section)] = Json::object();
  for (const ProjectMember& member : projectMembers()) {
    map[std::string(member.section)][std::string(member.key)] = writeMember(member, settings);
  }
  return map;
}

std::string ProjectIo::encode(const AppSettings& settings) {
  return indentedJson(toMap(settings));
}

std::vector<std::string> ProjectReading::summary(std::size_t maxLines) const {
  // Ignored members beyond those named count toward the total as well as the warnings.
  const std::size_t total = warnings.size() + moreIgnored;
  if (total <= maxLines || maxLines == 0) {
    return std::vector<std::string>(
        warnings.begin(),
        warnings.begin() + static_cast<std::ptrdiff_t>(std::min(warnings.size(), maxLines)));
  }
  // Example: 5 warnings, moreIgnored 3 and maxLines 4 give the first 3 warnings and "and 5 more
  // members were ignored or fell back to their defaults".
  std::vector<std::string> lines(warnings.begin(),
                                 warnings.begin() + static_cast<std::ptrdiff_t>(maxLines - 1));
  lines.push_back("and " + std::to_string(total - (maxLines - 1)) +
                  " more members were ignored or fell back to their defaults");
  return lines;
}

AppSettings ProjectIo::decode(std::string_view text) {
  return read(text).settings;
}

ProjectReading ProjectIo::read(std::string_view text) {
  // UTF-8 is checked before parsing, so every string the parser hands on is valid text.
  if (!utf::isValid(text)) throw ProjectFormatError("the text is not UTF-8");
  ParsedProject parsed = parseProjectText(text);
  ProjectReading reading = readMap(parsed.map);
  // Ignored names come after the marker and fallback warnings that readMap produced.
  for (const std::string& name : parsed.ignoredNames) {
    reading.warnings.push_back("\"" + name + "\" is not a member of a Kelm project and is ignored");
  }
  // Only the first names are kept by the parser; the rest are counted here.
  reading.moreIgnored = parsed.ignoredCount - parsed.ignoredNames.size();
  return reading;
}

AppSettings ProjectIo::fromMap(const Json& map) {
  return readMap(map).settings;
}

ProjectReading ProjectIo::readMap(const Json& map) {
  if (!map.is_object()) throw ProjectFormatError("the top level is not a JSON object");
  // Absent or null sections point at this local, which outlives `sections` for the rest of the
  // function.
  const Json empty = Json::object();
  const auto sections = sectionsOf(map, empty);

  // The settings start at their defaults; a member missing from its section keeps its default
  // without a warning.
  ProjectReading reading;
  checkMarker(map, reading.warnings);
  AppSettings& settings = reading.settings;
  for (const ProjectMember& member : projectMembers()) {
    const Json& section = sectionFor(member, sections);
    const auto raw = section.find(std::string(member.key));
    if (raw == section.end()) continue;
    const bool used = std::visit(
        [&](const auto& access) {
          using T = FieldType<decltype(access)>;
          if constexpr (std::is_enum_v<T>) {
            const T fallback = access.get(settings);
            const T value = byName<T>(EnumValues<T>::all, *raw, fallback);
            access.set(settings, value);
            // A string naming no value leaves the fallback, whose name then differs from the
            // string, so it is reported as unused.
            return raw->is_string() && enumName(value) == raw->template get<std::string>();
          } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            access.set(settings, readString(*raw));
            // Null means no path and is accepted; any other kind also clears the path but is
            // reported.
            return raw->is_string() || raw->is_null();
          } else {
            std::optional<T> value;
            if constexpr (std::is_same_v<T, std::string>) value = readString(*raw);
            if constexpr (std::is_same_v<T, double>) value = readDouble(*raw);
            if constexpr (std::is_same_v<T, std::int64_t>) value = readInteger(*raw, member);
            // An unreadable value leaves the field at its default and the member gets a warning.
            if (!value) return false;
            access.set(settings, std::move(*value));
            return true;
          }
        },
        member.field);
    if (!used) reading.warnings.push_back(fallbackWarning(member, *raw));
  }
  return reading;
}

std::string ProjectIo::encodeFor(const AppSettings& settings, const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  // Without a logo, or with a relative one, the text is the same as encode's.
  if (!settings.logoImagePath || settings.logoImagePath->empty()) return encode(settings);
  const fs::path logo(*settings.logoImagePath);
  if (!logo.is_absolute()) return encode(settings);
  std::error_code error;
  // The folder is the project's own parent, made absolute and normalized so that
  // lexically_relative compares like with like.
  const fs::path folder = fs::absolute(path, error).parent_path().lexically_normal();
  if (error) return encode(settings);
  const fs::path relative = logo.lexically_normal().lexically_relative(folder);
  // Example: project /p/a.kelm with logo /p/img/l.png writes "img/l.png"; a logo at /q/l.png gives
  // "../q/l.png", so it stays absolute. An empty result means no relative path exists.
  if (relative.empty() || *relative.begin() == "..") return encode(settings);
  return encode(settings.copyWith({.logoImagePath = std::optional(relative.string())}));
}

void ProjectIo::saveToPath(const AppSettings& settings, const std::filesystem::path& path) {
  // Encoded in full before the file is touched.
  const std::string text = encodeFor(settings, path);
  writeFileAtomic(path, text);
}

AppSettings ProjectIo::openFromPath(const std::filesystem::path& path) {
  return readFromPath(path).settings;
}

namespace {

// Whether `file` (as the project names it) lies outside the folder tree of the project at `folder`.
bool reachesOutside(const std::filesystem::path& folder, const std::string& file) {
  // An absolute `file` replaces `folder` in the join, so an absolute path elsewhere is caught too;
  // e.g. folder /p with "../x" resolves to /x, relative "../x", so it reaches outside.
  const std::filesystem::path resolved = (folder / file).lexically_normal();
  const std::filesystem::path relative = resolved.lexically_relative(folder.lexically_normal());
  return relative.empty() || *relative.begin() == "..";
}

}  // namespace

ProjectReading ProjectIo::readFromPath(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  ProjectReading reading = read(readFileLimited(path, kMaxFileBytes));
  std::error_code error;
  const fs::path folder = fs::absolute(path, error).parent_path();
  // Without an absolute folder, the paths are kept exactly as read and no warnings are added.
  if (error) return reading;
  // A project names its logo and its list from where it lies, so the folder can move with them.
  // One that reaches outside its own folder tree is said: a project from elsewhere could name any
  // file on this machine.
  const auto resolve = [&](std::string& file, const char* what) {
    // An empty path means none is set and is left as is.
    if (file.empty()) return;
    if (reachesOutside(folder, file)) {
      reading.warnings.push_back(std::string("the project's ") + what + " " + quotedPath(file) +
                                 " lies outside the project's folder");
    }
    // The warning does not stop the path being used; a relative path becomes absolute from the
    // project's folder, e.g. "img/l.png" under /p becomes /p/img/l.png.
    if (fs::path(file).is_relative()) file = (folder / file).lexically_normal().string();
  };
  if (reading.settings.logoImagePath) resolve(*reading.settings.logoImagePath, "logo");
  resolve(reading.settings.serialListPath, "serial list");
  return reading;
}

}  // namespace kelm
