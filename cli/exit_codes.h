#pragma once

namespace kelm::cli {

inline constexpr int kExitOk = 0;
// The workspace has nothing to show (for example the data source does not resolve).
inline constexpr int kExitNothing = 1;
// Bad usage, or a project file that cannot be read.
inline constexpr int kExitUsage = 2;

}  // namespace kelm::cli
