// The Qt platform that export rasters are painted on: no display, and a font configuration of
// Kelm's own that knows only the caption and ruler fonts' folder. Starting is quicker (no system
// configuration to parse), and the glyphs are the same on every machine whatever its font
// settings, so a print file depends only on the project.
#pragma once

namespace kelm {

// The platform to name to QGuiApplication.
inline constexpr const char* kPrintPlatform = "offscreen";

// The one folder the font configuration reads: Debian's DejaVu folder (fonts-dejavu-core), which
// holds DejaVu Sans Mono and its bold face.
inline constexpr const char* kPrintFontFolder = "/usr/share/fonts/truetype/dejavu";

// Makes that configuration the process's current one; call before the application starts, as
// Qt's font database then takes it instead of loading the system's. Throws RenderError when the
// configuration cannot be made.
void usePrintFonts();

}  // namespace kelm
