// --per-file N: the most items one PDF of a split serial-list run holds. `kelm export` splits the
// run by it and `kelm log --csv` names the files the same way.
#pragma once

#include <cstddef>
#include <string_view>

#include "arguments.h"

namespace kelm::cli {

inline constexpr std::string_view kPerFileOption = "--per-file";

OptionSpec perFileOptionSpec(std::string_view help);

// The --per-file count: 1 to 1,000,000 items, RunFiles::kDefaultPerFile unless given. Throws
// UsageError for anything else.
std::size_t perFileOf(const Arguments& args);

}  // namespace kelm::cli
