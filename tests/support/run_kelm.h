// Runs the command line in-process and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli.h"

namespace kelm::testing {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome runKelm(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::run(cli::commands(), args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace kelm::testing
