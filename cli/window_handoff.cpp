#include "window_handoff.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "exit_codes.h"
#include "program_location.h"
#include "workspace_loader.h"

namespace kelm::cli {
int execWindowBinary(const std::vector<std::string>& argv, std::ostream& err) {
  const std::filesystem::path binary = helperProgram(kWindowBinaryName);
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
  err << "kelm: cannot start the window's program '" << shownText(binary.string())
      << "': " << std::strerror(reason) << "\n";
  return kExitNothing;
}

}  // namespace kelm::cli
