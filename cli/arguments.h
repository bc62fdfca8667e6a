// Parses one command's arguments: positionals, flags and options with a value.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelm::cli {

// A mistake in how the command was called; the message names it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string_view name;       // "--json"
  std::string_view shortName;  // "-o" or empty
  bool takesValue = false;
  bool repeatable = false;
  std::string_view help;
};

struct Arguments {
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<std::string>, std::less<>> values;  // option → its values

  bool has(std::string_view option) const { return values.find(option) != values.end(); }
  // The last value given for a valued option, or empty.
  std::string value(std::string_view option) const;
  std::vector<std::string> all(std::string_view option) const;

  // Both "--set x=y" and "--set=x=y" are accepted; "--" ends the options.
  static Arguments parse(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                         std::size_t maxPositionals);
};

}  // namespace kelm::cli
