/*
 * Looks a domain up among the presets by exact URL and falls back to the custom key.
 */
#include "ui/resolver_presets.h"

namespace kelm {

std::string resolverPreset(std::string_view domain) {
  for (const ResolverPreset& preset : kResolverPresets) {
    if (preset.url == domain) return std::string(preset.url);
  }
  return std::string(kCustomResolverKey);
}

}  // namespace kelm
