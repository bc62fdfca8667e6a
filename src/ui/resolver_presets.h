// The GS1 Digital Link resolvers the inputs panel offers by name.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "models/data_source.h"

namespace kelm {

struct ResolverPreset {
  std::string_view url;    // secure scheme and host, no path, no trailing slash
  std::string_view label;  // operator · host
};

// The GS1 global resolver first: it is also the default Digital Link domain, so a new workspace
// shows it. Our own entry uses a reserved name, so no code printed with it points at a
// stranger's host.
inline constexpr std::array kResolverPresets{
    ResolverPreset{kDefaultDigitalLinkDomain, "GS1 · id.gs1.org"},
    ResolverPreset{"https://id.kelm.example", "Kelm · id.kelm.example"},
};

inline constexpr std::string_view kCustomResolverKey = "custom";
inline constexpr std::string_view kCustomResolverLabel = "Custom…";

// The preset whose URL equals `domain` exactly (case and white space count), otherwise
// kCustomResolverKey.
std::string resolverPreset(std::string_view domain);

}  // namespace kelm
