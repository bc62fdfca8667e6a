#pragma once

#include "state/workspace_problem.h"

namespace kelm::cli {

using kelm::nothingToRender;
using kelm::nothingToShow;

}  // namespace kelm::cli
