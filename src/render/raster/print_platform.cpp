#include "render/raster/print_platform.h"

#include <fontconfig/fontconfig.h>

#include <string>

#include "render/render_error.h"

namespace kelm {

void usePrintFonts() {
  // Caches are read where fc-cache put them and written, when missing, to the user's own folder.
  const std::string text = std::string(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>)") + kPrintFontFolder + R"(</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";
  FcConfig* config = FcConfigCreate();
  if (config == nullptr ||
      !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()),
                                      FcTrue) ||
      !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
    if (config != nullptr) FcConfigDestroy(config);
    throw RenderError("The fonts for captions and rulers cannot be set up.");
  }
  // The current configuration holds its own reference now.
  FcConfigDestroy(config);
}

}  // namespace kelm
