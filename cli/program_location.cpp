#include "program_location.h"

#include <system_error>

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

}  // namespace kelm::cli
