// One `kelm` command: its name, what it does, its options and how it runs.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "labels/run_files.h"
#include "models/app_settings.h"
#include "output_format.h"
#include "workspace_loader.h"

namespace kelm::cli {

struct Streams {
  std::ostream& out;
  std::ostream& err;
  // Error output is a terminal, where a long export shows its progress.
  bool errIsTerminal = false;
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

struct ExportRequest {
  std::string output;
  // What `output` is written as: its extension's format, or --format's.
  OutputFormat format = OutputFormat::png;
  // The most items one PDF file of a serial-list run holds; the run is split into numbered files.
  std::size_t perFile = RunFiles::kDefaultPerFile;
};

// Every command, in the order `kelm --help` lists them.
std::vector<Command> commands();

Command sizeCommand();
Command projectCommand();
Command logCommand();
Command exportCommand();
Command printCommand();
Command serialsCommand();
Command registerCommand();
Command epcisCommand();
Command verifyCommand();

}  // namespace kelm::cli
