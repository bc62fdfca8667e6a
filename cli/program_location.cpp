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
  return (folder / KELM_LIBEXEC_FROM_BIN / name).lexically_normal();
}

}  // namespace kelm::cli
