#include "state/project_io.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "models/utf.h"
#include "state/atomic_file.h"
#include "state/json_text.h"
#include "state/number_text.h"
#include "state/project_members.h"

namespace kelm {
namespace {

using Json = nlohmann::ordered_json;

template <class Access>
using FieldType = typename std::decay_t<decltype(std::declval<Access>().get)>::result_type;

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
std::string withoutExceptionTag(const std::string& message) {
  const std::size_t tagEnd = message.starts_with("[") ? message.find("] ") : std::string::npos;
  return utf::sanitize(tagEnd == std::string::npos ? message : message.substr(tagEnd + 2));
}

std::string jsonTypeName(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  return value.type_name();
}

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
  if (!raw.is_string()) return std::nullopt;
  return utf::sanitize(raw.get_ref<const std::string&>());
}

std::optional<double> readDouble(const Json& raw) {
  if (raw.is_number()) {
    const double value = raw.get<double>();
    // Only a map built in code can hold these; a parsed file cannot.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
  }
  if (raw.is_string()) return parseDecimalText(raw.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::int64_t> readInteger(const Json& raw, const ProjectMember& member) {
  if (raw.is_number_unsigned()) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(raw.get<std::uint64_t>(), kMax));
  }
  if (raw.is_number_integer()) return raw.get<std::int64_t>();
  if (raw.is_number_float()) {
    const double value = raw.get<double>();
    if (!std::isfinite(value)) {
      throw ProjectFormatError(inQuotes(member.name()) + " holds a number that is not finite");
    }
    return truncateToInt64(value);
  }
  if (raw.is_string()) {
    return parseIntegerText(raw.get_ref<const std::string&>(), IntegerOverflow::saturate);
  }
  return std::nullopt;
}

// The six sections, each as an object; a missing or null section reads as an empty one.
std::array<const Json*, kProjectSections.size()> sectionsOf(const Json& map, const Json& empty) {
  std::array<const Json*, kProjectSections.size()> sections{};
  for (std::size_t i = 0; i < kProjectSections.size(); ++i) {
    const std::string name(kProjectSections[i]);
    const auto it = map.find(name);
    if (it == map.end() || it->is_null()) {
      sections[i] = &empty;
    } else if (it->is_object()) {
      sections[i] = &*it;
    } else {
      throw ProjectFormatError("the " + inQuotes(name) + " member is " + jsonTypeName(*it) +
                               ", not an object");
    }
  }
  return sections;
}

const Json& sectionFor(const ProjectMember& member,
                       const std::array<const Json*, kProjectSections.size()>& sections) {
  const auto it = std::find(kProjectSections.begin(), kProjectSections.end(), member.section);
  return *sections[static_cast<std::size_t>(it - kProjectSections.begin())];
}

}  // namespace

ProjectFormatError::ProjectFormatError(std::string reason)
    : std::runtime_error("not a Kelm project: " + reason), reason_(std::move(reason)) {}

template <class E>
E ProjectIo::byName(std::span<const E> values, const Json& raw, E fallback) {
  if (!raw.is_string()) return fallback;
  const std::string& name = raw.get_ref<const std::string&>();
  const auto match =
      std::find_if(values.begin(), values.end(), [&](E v) { return enumName(v) == name; });
  return match == values.end() ? fallback : *match;
}

Json ProjectIo::toMap(const AppSettings& settings) {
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

AppSettings ProjectIo::decode(std::string_view text) {
  if (!utf::isValid(text)) throw ProjectFormatError("the text is not UTF-8");
  // Refuses runaway nesting as it is met, before the parser builds it.
  const Json::parser_callback_t nestingGuard = [](int depth, Json::parse_event_t event, Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxNesting) {
      throw ProjectFormatError("values are nested more than " + std::to_string(kMaxNesting) +
                               " levels deep");
    }
    return true;
  };
  Json parsed;
  try {
    parsed = Json::parse(text.begin(), text.end(), nestingGuard);
  } catch (const Json::exception& e) {
    throw ProjectFormatError("not valid JSON (" + withoutExceptionTag(e.what()) + ")");
  }
  return fromMap(parsed);
}

AppSettings ProjectIo::fromMap(const Json& map) {
  if (!map.is_object()) throw ProjectFormatError("the top level is not a JSON object");
  const Json empty = Json::object();
  const auto sections = sectionsOf(map, empty);

  AppSettings settings;
  for (const ProjectMember& member : projectMembers()) {
    const Json& section = sectionFor(member, sections);
    const auto raw = section.find(std::string(member.key));
    if (raw == section.end()) continue;
    std::visit(
        [&](const auto& access) {
          using T = FieldType<decltype(access)>;
          if constexpr (std::is_enum_v<T>) {
            access.set(settings, byName<T>(EnumValues<T>::all, *raw, access.get(settings)));
          } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            access.set(settings, readString(*raw));
          } else {
            std::optional<T> value;
            if constexpr (std::is_same_v<T, std::string>) value = readString(*raw);
            if constexpr (std::is_same_v<T, double>) value = readDouble(*raw);
            if constexpr (std::is_same_v<T, std::int64_t>) value = readInteger(*raw, member);
            if (value) access.set(settings, std::move(*value));
          }
        },
        member.field);
  }
  return settings;
}

void ProjectIo::saveToPath(const AppSettings& settings, const std::filesystem::path& path) {
  // Encoded in full before the file is touched.
  const std::string text = encode(settings);
  writeFileAtomic(path, text);
}

AppSettings ProjectIo::openFromPath(const std::filesystem::path& path) {
  return decode(readFileLimited(path, kMaxFileBytes));
}

}  // namespace kelm
