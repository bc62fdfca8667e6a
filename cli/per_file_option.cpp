/*
 * Parses the --per-file count for split serial-list runs and builds the option's spec.
 */
#include "per_file_option.h"

#include <charconv>
#include <string>

#include "labels/run_files.h"
#include "workspace_loader.h"

namespace kelm::cli {

OptionSpec perFileOptionSpec(std::string_view help) {
  return {.name = kPerFileOption, .takesValue = true, .help = help};
}

std::size_t perFileOf(const Arguments& args) {
  if (!args.has(kPerFileOption)) return RunFiles::kDefaultPerFile;
  const std::string text = args.value(kPerFileOption);
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars alone would take "12abc" as 12; a partial parse, an empty text, 0 and anything over
  // a million are all refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > 1'000'000) {
    throw UsageError("--per-file takes a whole number of items from 1 to 1,000,000, got " +
                     quotedText(text));
  }
  return value;
}

}  // namespace kelm::cli
