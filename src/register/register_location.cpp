#include "register/register_location.h"

#include <cstdlib>
#include <filesystem>

namespace kelm::reg {

std::string defaultRegisterPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path folder;
  if (data != nullptr && *data == '/') {
    folder = data;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::filesystem::path(home != nullptr && *home ? home : ".") / ".local/share";
  }
  return (folder / "kelm" / "register.sqlite").string();
}

std::optional<std::string> registerLocation(const std::optional<std::string>& option,
                                            const std::string& projectSetting) {
  const std::string chosen = option ? *option : projectSetting;
  if (chosen.empty()) return std::nullopt;
  if (chosen == kDefaultRegister) return defaultRegisterPath();
  return chosen;
}

std::string shownLocation(const std::string& location) {
  if (!location.starts_with("postgres")) return location;
  // postgresql://user:secret@host/db → postgresql://user@host/db
  const std::size_t scheme = location.find("://");
  const std::size_t at = location.find('@');
  if (scheme == std::string::npos || at == std::string::npos) return location;
  const std::size_t colon = location.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return location;
  return location.substr(0, colon) + location.substr(at);
}

}  // namespace kelm::reg
