// Which serial register a command records in.
#pragma once

#include <optional>
#include <string>

namespace kelm::reg {

inline constexpr const char* kDefaultRegister = "default";

// The register in the user's data folder: $XDG_DATA_HOME/kelm/register.sqlite, or
// ~/.local/share/kelm/register.sqlite.
std::string defaultRegisterPath();

// The register a command uses: --register when given, else the project's
// serialization.register; "default" stands for defaultRegisterPath(). None when neither names one.
std::optional<std::string> registerLocation(const std::optional<std::string>& option,
                                            const std::string& projectSetting);

// A location as messages show it: a PostgreSQL URI without its password.
std::string shownLocation(const std::string& location);

}  // namespace kelm::reg
