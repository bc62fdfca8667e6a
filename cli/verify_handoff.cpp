#include "verify_handoff.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "exit_codes.h"
#include "program_location.h"
#include "workspace_loader.h"

namespace kelm::cli {

bool verifyRequest(const std::vector<std::string>& args) {
  if (args.empty() || args.front() != "verify") return false;
  return std::none_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

int execVerifyBinary(const std::vector<std::string>& argv, std::ostream& err) {
  const std::filesystem::path binary = helperProgram(kVerifyBinaryName);
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  // The new program writes to the same descriptors; nothing buffered here may come after it.
  err.flush();
  std::cout.flush();
  std::cerr.flush();
  execv(binary.c_str(), arguments.data());
  const int reason = errno;
  err << "kelm verify: cannot start the verifier's program '" << shownText(binary.string())
      << "': " << std::strerror(reason) << "\n";
  return kExitNothing;
}

}  // namespace kelm::cli
