#include "painting_handoff.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "exit_codes.h"
#include "recorded_run.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

std::filesystem::path besideThisProgram(const char* binaryName) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path() : self.parent_path()) / binaryName;
}

}  // namespace

int execPaintingBinary(const char* binaryName, const std::vector<std::string>& argv,
                       std::ostream& err, const std::string& who) {
  const std::filesystem::path binary = besideThisProgram(binaryName);
  std::vector<char*> arguments;
  for (const std::string& argument : argv)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  // The new program writes to the same descriptors; nothing buffered here may come after it.
  err.flush();
  std::cout.flush();
  std::cerr.flush();
  execv(binary.c_str(), arguments.data());
  const int reason = errno;
  err << who << ": cannot start the painting program '" << shownText(binary.string())
      << "': " << std::strerror(reason) << "\n";
  return kExitNothing;
}

ExportPainter handOffToPaintingBinary(std::vector<std::string> argv) {
  // The painting binary reads the project again and gives its warnings itself.
  return [argv = std::move(argv)](const Workspace& workspace, const ExportRequest&, Streams& io) {
    io.out.flush();
    if (!workspace.registerJob) return execPaintingBinary(kPaintingBinaryName, argv, io.err, "kelm export");
    // The run's serials are issued already: the painting binary writes or prints them as they
    // were issued, and closes the job.
    std::vector<std::string> issued = argv;
    issued.insert(issued.end(),
                  {"--set", "serialization.start=" + std::to_string(workspace.settings.batchStart),
                   std::string(kRegisterJobOption), std::to_string(*workspace.registerJob)});
    return execPaintingBinary(kPaintingBinaryName, issued, io.err, "kelm export");
  };
}

}  // namespace kelm::cli
