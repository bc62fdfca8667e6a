/*
 * Splits command-line words into positionals and option values, checking each option against the
 * given specs, and answers lookups by an option's long name. Options match by long or short name,
 * and a short name is stored under its long name. A value comes from "--name=value" or from the
 * next word, and "--" makes every later word a positional. Every misuse throws UsageError, with
 * the offending word shortened by quoted().
 */
#include "arguments.h"

#include <algorithm>

#include "models/message_text.h"

namespace kelm::cli {
namespace {

// An argument as a message quotes it: short and on one line, however long it was.
std::string quoted(std::string_view text) {
  return "'" + excerpt(text) + "'";
}

}  // namespace

// The last value given wins, so "-o a -o b" yields "b". An absent option and a flag, which is
// stored with no values, both yield an empty string.
std::string Arguments::value(std::string_view option) const {
  const auto it = values.find(option);
  return it == values.end() || it->second.empty() ? std::string() : it->second.back();
}

std::vector<std::string> Arguments::all(std::string_view option) const {
  const auto it = values.find(option);
  return it == values.end() ? std::vector<std::string>{} : it->second;
}

Arguments Arguments::parse(const std::vector<std::string>& args,
                           const std::vector<OptionSpec>& specs, std::size_t maxPositionals) {
  Arguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word shorter than two characters, such as a lone "-", is always a positional.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (parsed.positionals.size() >= maxPositionals) {
        throw UsageError("unexpected argument " + quoted(arg));
      }
      parsed.positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // The rfind(.., 0) call is a prefix test, so "=" splits only long forms. "-o=x" is looked up
    // whole and is rejected as an unknown option.
    const std::size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, eq);
    const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) {
      return s.name == name || (!s.shortName.empty() && s.shortName == name);
    });
    if (spec == specs.end()) throw UsageError("unknown option " + quoted(name));
    const std::string key(spec->name);
    if (!spec->repeatable && parsed.has(key)) throw UsageError("option '" + key + "' given twice");
    if (!spec->takesValue) {
      if (eq != std::string::npos) throw UsageError("option '" + key + "' takes no value");
      // Creating an empty entry is what marks a flag as given, so a second use fails the repeat
      // check above.
      parsed.values[key];
      continue;
    }
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken even if it starts with '-', so "-o --x" sets the value "--x".
      value = args[++i];
    } else {
      throw UsageError("option '" + key + "' needs a value");
    }
    parsed.values[key].push_back(value);
  }
  return parsed;
}

}  // namespace kelm::cli
