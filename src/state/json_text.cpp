/*
 * Writes JSON with two-space indentation by walking the value recursively. Scalars and keys go
 * through nlohmann's dump with invalid UTF-8 replaced. Doubles go through jsonDouble, which adds
 * ".0" so that a whole-number double is not read back as an integer.
 */
#include "state/json_text.h"

#include <cmath>

namespace kelm {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kIndent = 2;

std::string scalarText(const Json& value) {
  if (value.is_number_float()) return jsonDouble(value.get<double>());
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void write(const Json& value, int depth, std::string& out) {
  // At depth 1, members are indented four spaces and the closing bracket two.
  const std::string inner(static_cast<std::size_t>((depth + 1) * kIndent), ' ');
  const std::string outer(static_cast<std::size_t>(depth * kIndent), ' ');
  if (value.is_object()) {
    if (value.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      out += inner;
      out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ": ";
      write(member, depth + 1, out);
    }
    out += "\n" + outer + "}";
  } else if (value.is_array()) {
    if (value.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    bool first = true;
    for (const Json& element : value) {
      if (!first) out += ",\n";
      first = false;
      out += inner;
      write(element, depth + 1, out);
    }
    out += "\n" + outer + "]";
  } else {
    out += scalarText(value);
  }
}

}  // namespace

std::string jsonDouble(double value) {
  if (!std::isfinite(value)) return "null";
  // nlohmann writes the shortest text that reads back exactly, but drops the fraction in
  // exponent form ("1e+21").
  std::string text = Json(value).dump();
  // 300.0 dumps as "300" and becomes "300.0". 1e21 dumps as "1e+21" and becomes "1.0e+21", with
  // the fraction inserted before the exponent.
  if (text.find('.') == std::string::npos) {
    const std::size_t exponent = text.find_first_of("eE");
    text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
  }
  return text;
}

std::string indentedJson(const Json& value) {
  std::string out;
  write(value, 0, out);
  return out;
}

}  // namespace kelm
