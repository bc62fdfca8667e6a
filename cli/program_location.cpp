#include "program_location.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "exit_codes.h"
#include "workspace_loader.h"

namespace kelm::cli {

#ifndef KELM_LIBEXEC_FROM_BIN
#define KELM_LIBEXEC_FROM_BIN "../libexec/kelm"
#endif

std::filesystem::path helperProgram(const char* name) {
  std::error_code error;
  // The kernel's link names the executable itself, whatever symlink it was started through.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path() : self.parent_path();
  const std::filesystem::path beside = folder / name;
  if (std::filesystem::is_regular_file(beside, error)) return beside;
  // An installed tree has the folder; a build tree does not, and a failure names the program
  // beside kelm there.
  const std::filesystem::path libexec = (folder / KELM_LIBEXEC_FROM_BIN).lexically_normal();
  return std::filesystem::is_directory(libexec, error) ? libexec / name : beside;
}

int execHelperProgram(const char* name, const std::vector<std::string>& argv, const char* who,
                      const char* what, std::ostream& err) {
  const std::filesystem::path binary = helperProgram(name);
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
  err << who << ": cannot start " << what << " '" << shownText(binary.string())
      << "': " << std::strerror(reason) << "\n";
  return kExitNothing;
}

}  // namespace kelm::cli
