/*
 * Decides whether a command line is a verify run to hand over, and starts kelm-verify with it;
 * help requests stay here, since this program describes verify itself.
 */
#include "verify_handoff.h"

#include <algorithm>

#include "program_location.h"

namespace kelm::cli {

bool verifyRequest(const std::vector<std::string>& args) {
  if (args.empty() || args.front() != "verify") return false;
  return std::none_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

int execVerifyBinary(const std::vector<std::string>& argv, std::ostream& err) {
  return execHelperProgram(kVerifyBinaryName, argv, "kelm verify", "the verifier's program", err);
}

}  // namespace kelm::cli
