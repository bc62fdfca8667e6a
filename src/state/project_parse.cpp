#include "state/project_parse.h"

#include <algorithm>
#include <optional>

#include "models/message_text.h"
#include "models/utf.h"
#include "state/project_io.h"
#include "state/project_members.h"

namespace kelm {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kNamedIgnored = 8;

// nlohmann prefixes its messages with "[json.exception.parse_error.101] " and ends them with the
// whole token it read last, however long: that is quoted to the usual length.
std::string withoutExceptionTag(const std::string& message) {
  const std::size_t tagEnd = message.starts_with("[") ? message.find("] ") : std::string::npos;
  std::string text = tagEnd == std::string::npos ? message : message.substr(tagEnd + 2);
  constexpr std::string_view kLastRead = "last read: '";
  if (const std::size_t at = text.find(kLastRead); at != std::string::npos) {
    std::string token = text.substr(at + kLastRead.size());
    if (token.ends_with('\'')) token.pop_back();
    text = text.substr(0, at) + "last read: " + quotedExcerpt(token);
  }
  return utf::sanitize(text);
}

bool isSection(std::string_view key) {
  return std::find(kProjectSections.begin(), kProjectSections.end(), key) != kProjectSections.end();
}

bool isMember(std::string_view section, std::string_view key) {
  const auto& members = projectMembers();
  return std::any_of(members.begin(), members.end(),
                     [&](const ProjectMember& m) { return m.section == section && m.key == key; });
}

// Builds ParsedProject from the parser's events. Where a value lands is known from the open
// containers: the top-level object (level 1), a section (level 2), or anything deeper, which is
// skipped.
class SchemaHandler {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  ParsedProject result;
  std::optional<std::string> error;

  bool null() { return scalar(nullptr); }
  bool boolean(bool value) { return scalar(value); }
  bool number_integer(number_integer_t value) { return scalar(value); }
  bool number_unsigned(number_unsigned_t value) { return scalar(value); }
  bool number_float(number_float_t value, const string_t&) { return scalar(value); }
  bool string(string_t& value) { return scalar(std::move(value)); }
  bool binary(binary_t&) { return scalar(nullptr); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t& name) {
    if (level_ == 1) {
      topKey_ = name;
      keep_ = name == "format" || name == "version" || isSection(name);
      if (!keep_) ignore(name);
    } else if (level_ == 2 && sectionOpen_) {
      memberKey_ = name;
      keep_ = isMember(topKey_, name);
      if (!keep_) ignore(topKey_ + "." + name);
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = withoutExceptionTag(e.what());
    return false;
  }

 private:
  // Where a value at the current level goes, or null when it is skipped.
  Json* slot() {
    if (level_ == 0) return &result.map;
    if (!keep_ || skipFrom_ != 0) return nullptr;
    if (level_ == 1 && topIsObject_) return &result.map[topKey_];
    if (level_ == 2 && sectionOpen_) return &result.map[topKey_][memberKey_];
    return nullptr;
  }

  template <class T>
  bool scalar(T&& value) {
    if (Json* target = slot()) *target = Json(std::forward<T>(value));
    return true;
  }

  bool open(Json empty) {
    if (level_ >= ProjectIo::kMaxNesting) {
      throw ProjectFormatError("values are nested more than " +
                               std::to_string(ProjectIo::kMaxNesting) + " levels deep");
    }
    const bool object = empty.is_object();
    Json* target = slot();
    if (target != nullptr) *target = std::move(empty);
    ++level_;
    if (level_ == 1) {
      topIsObject_ = object;
    } else if (level_ == 2 && target != nullptr && object && isSection(topKey_)) {
      sectionOpen_ = true;
    } else if (skipFrom_ == 0) {
      // An array at the top, or a container where a scalar or a section belongs: its content
      // is passed over.
      skipFrom_ = level_;
    }
    return true;
  }

  bool close() {
    if (skipFrom_ == level_) skipFrom_ = 0;
    if (level_ == 2) sectionOpen_ = false;
    --level_;
    keep_ = false;
    return true;
  }

  void ignore(const std::string& name) {
    if (result.ignoredNames.size() < kNamedIgnored) result.ignoredNames.push_back(excerpt(name));
    ++result.ignoredCount;
  }

  int level_ = 0;     // containers open
  int skipFrom_ = 0;  // the level whose content is passed over, or 0
  bool topIsObject_ = false;
  bool sectionOpen_ = false;
  bool keep_ = false;  // whether the value after the last key is kept
  std::string topKey_;
  std::string memberKey_;
};

// No setting takes a number longer than this; a longer one is refused before the parser reads
// it (converting megabytes of digits takes seconds, and its message would quote them all).
constexpr std::size_t kMaxNumberCharacters = 400;

bool isNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Throws ProjectFormatError for a number outside a string longer than kMaxNumberCharacters.
void refuseLongNumbers(std::string_view text) {
  bool inString = false;
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') inString = true;
    run = isNumberCharacter(c) ? run + 1 : 0;
    if (run > kMaxNumberCharacters) {
      std::size_t end = i;
      while (end < text.size() && isNumberCharacter(text[end])) ++end;
      const std::size_t start = i + 1 - run;
      throw ProjectFormatError("a number of " + std::to_string(end - start) +
                               " characters is longer than any setting takes (" +
                               quotedExcerpt(text.substr(start, end - start)) + ")");
    }
  }
}

}  // namespace

ParsedProject parseProjectText(std::string_view text) {
  refuseLongNumbers(text);
  SchemaHandler handler;
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &handler);
  if (!parsed) {
    throw ProjectFormatError("not valid JSON (" + handler.error.value_or("the text ended early") +
                             ")");
  }
  return std::move(handler.result);
}

}  // namespace kelm
