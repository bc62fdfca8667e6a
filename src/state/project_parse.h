// Parses project text into the members a project file can hold, in time linear in the text: every
// other member is counted and named, never stored, so a file of 200,000 keys costs no more than
// one of 200,000 spaces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelm {

struct ParsedProject {
  // The top-level value with only "format", "version" and the six sections, each section with
  // only its members. A container where a scalar belongs is kept empty (its content is
  // skipped), so the reader still sees what kind of value stood there.
  nlohmann::ordered_json map;
  // The members left out ("name", "print.colour"), the first few only.
  std::vector<std::string> ignoredNames;
  std::size_t ignoredCount = 0;
};

// Throws ProjectFormatError when the text is not JSON or nests deeper than
// ProjectIo::kMaxNesting. Expects valid UTF-8.
ParsedProject parseProjectText(std::string_view text);

}  // namespace kelm
