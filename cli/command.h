// One `kelm` command: its name, what it does, its options and how it runs.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"

namespace kelm::cli {

struct Streams {
  std::ostream& out;
  std::ostream& err;
};

struct Command {
  std::string_view name;
  std::string_view summary;
  std::string_view usage;        // after "kelm <name> "
  std::string_view description;  // shown by --help
  std::vector<OptionSpec> options;
  std::size_t maxPositionals = 0;
  std::function<int(const Arguments&, Streams&)> run;
};

// Every command, in the order `kelm --help` lists them.
const std::vector<Command>& commands();

Command sizeCommand();
Command projectCommand();
Command logCommand();
Command exportCommand();

}  // namespace kelm::cli
