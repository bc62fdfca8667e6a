/*
 * Holds the real run of verify. runVerify splits the positionals into files and at most one
 * project, and checks the options. It builds the expected symbols from a log, a design or nothing,
 * then verifies the files. It writes text or JSON, and a PDF report when asked.
 * commandsWithVerifier puts runVerify into the shared command list.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "verify/verify_error.h"
#include "verify/verify_outcome.h"
#include "verify/verify_report_pdf.h"
#include "verify_handoff.h"
#include "verify_output.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

// Compares the last extension without regard to case, so "RUN.KELM" and "a.Json" count as
// projects. A name with no dot never does.
bool isProjectFile(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  return extension == ".kelm" || extension == ".json";
}

int runVerify(const Arguments& args, Streams& io) {
  std::vector<std::string> files;
  std::optional<std::string> project;
  for (const std::string& positional : args.positionals) {
    if (isProjectFile(positional)) {
      // A second .kelm or .json path is refused, naming both, instead of one silently replacing
      // the other.
      if (project) throw UsageError("give one project, not " + quotedText(*project) + " and " + quotedText(positional));
      project = positional;
    } else {
      files.push_back(positional);
    }
  }
  if (files.empty()) throw UsageError("name the files to verify: scans (PNG, TIFF, JPEG), PDFs or ZPL");
  const bool hasLog = args.has("--log");
  // A log and a design (a project, or --set) are exclusive, because both say what was printed.
  if (hasLog && (project || args.has(kSetOption))) {
    throw UsageError("--log and a design are two answers to what was printed; give one");
  }
  VerifyOptions options;
  if (args.has("--dpi")) {
    const std::string text = args.value("--dpi");
    char* end = nullptr;
    const double dpi = std::strtod(text.c_str(), &end);
    // strtod must consume the whole text and land in 50 to 4800. "300dpi" stops at 'd', and "nan"
    // fails because every comparison with NaN is false.
    if (end == text.c_str() || *end != '\0' || !(dpi >= 50 && dpi <= 4800)) {
      throw UsageError("--dpi takes a resolution of 50 to 4800, not " + quotedText(text));
    }
    options.dpi = dpi;
  }
  options.grade = !args.has("--no-grade");
  std::vector<ExpectedSymbol> expected;
  std::string expectedFrom;
  // --set alone also counts as a design; loadWorkspace then starts from the default workspace.
  const bool against = hasLog || project || args.has(kSetOption);
  try {
    if (hasLog) {
      std::ifstream log(args.value("--log"), std::ios::binary);
      if (!log) throw UsageError("cannot open the log " + quotedText(args.value("--log")));
      expected = expectedFromLog(log);
      expectedFrom = args.value("--log");
    } else if (against) {
      // The copy keeps the --set options but drops the scan files, so that loadWorkspace sees at
      // most the project.
      Arguments design = args;
      design.positionals.clear();
      if (project) design.positionals.push_back(*project);
      const Workspace workspace = loadWorkspace(design);
      writeWarnings(workspace, "kelm verify", io.err);
      expected = expectedFromDesign(workspace.settings);
      expectedFrom = project.value_or("the design given with --set");
      // ZPL holds dots; the design says how large they are.
      if (!options.dpi && std::any_of(files.begin(), files.end(), [](const std::string& f) {
            return f.ends_with(".zpl") || f.ends_with(".ZPL");
          })) {
        // This happens only when --dpi is absent and some file ends in .zpl. The design's dpi then
        // becomes options.dpi for the whole run, scans included.
        options.dpi = workspace.settings.dpi;
      }
    }
    // Picks the smallest positive design X-dimension: 0.33 and 0.25 give 0.25. When there is none,
    // smallestModuleMm stays unset.
    double smallest = 0;
    for (const ExpectedSymbol& symbol : expected) {
      if (symbol.xDimensionMm > 0 && (smallest == 0 || symbol.xDimensionMm < smallest)) smallest = symbol.xDimensionMm;
    }
    if (smallest > 0) options.smallestModuleMm = smallest;
    VerifyOutcome outcome =
        verifyOutcome(files, verifyFiles(files, options), expectedFrom, std::move(expected), against);
    if (args.has("--report")) writeVerifyReport(outcome, args.value("--report"));
    if (args.has("--json")) {
      writeVerifyJson(outcome, io.out);
    } else {
      writeVerifyText(outcome, io.out);
    }
    // Exits 0 or 1 by whether the outcome passes, after the output and the report are written.
    return outcome.passes() ? kExitOk : kExitNothing;
  } catch (const VerifyError& e) {
    // A VerifyError becomes one line on err and the usage status, as the description gives for
    // unreadable files.
    io.err << "kelm verify: " << shownText(e.what()) << "\n";
    return kExitUsage;
  }
}

}  // namespace

// Copies every command and replaces only verify's run, so the help and options stay those of the
// light program.
std::vector<Command> commandsWithVerifier() {
  std::vector<Command> all = commands();
  for (Command& command : all) {
    if (command.name == "verify") command.run = runVerify;
  }
  return all;
}

}  // namespace kelm::cli
