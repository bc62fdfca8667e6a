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

// What `kelm export` does once the workspace is known to have something to export: paints it
// into the file `request.output` (a list run's PDF into numbered files) and returns the exit status, reporting the workspace's warnings and any
// failure on io.err. The command
// line that only reads and prints carries no Qt GUI library; painting is done in process by the
// binary that links it (painting.h) or handed over to that binary (painting_handoff.h).
// Where `kelm print` sends the design: a printer's raw port or a CUPS queue without a driver take
// the ZPL as it is; any other CUPS queue prints pages through Qt Print Support.
struct PrintTarget {
  enum class Kind { rawPort, rawQueue, pageQueue };
  std::string printer;  // the queue's name, or the "socket://HOST:PORT" given
  Kind kind = Kind::rawQueue;
};

struct ExportRequest {
  std::string output;
  // What `output` is written as: its extension's format, or --format's.
  OutputFormat format = OutputFormat::png;
  // The most items one PDF file of a serial-list run holds; the run is split into numbered files.
  std::size_t perFile = RunFiles::kDefaultPerFile;
  // Set for `kelm print`: the design goes to this printer instead of a file.
  std::optional<PrintTarget> print;
};
using ExportPainter =
    std::function<int(const Workspace& workspace, const ExportRequest& request, Streams& io)>;

// Every command, in the order `kelm --help` lists them; `export` paints through `painter`.
std::vector<Command> commands(const ExportPainter& painter);

Command sizeCommand();
Command projectCommand();
Command logCommand();
Command exportCommand(const ExportPainter& painter);
Command printCommand(const ExportPainter& painter);

// Sends ZPL to a label printer's raw port or raw CUPS queue; returns what was done ("sent 812
// bytes of ZPL to CUPS queue 'zebra' as job 3"). Throws printing::PrintError.
std::string sendZpl(const PrintTarget& target, const std::string& zpl);
Command serialsCommand();
Command registerCommand();
Command epcisCommand();

}  // namespace kelm::cli
