// The logo file as the exports read it: bounded in size, checked by decoding, and the reason
// given when a path yields no logo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/logo_pixels.h"

namespace kelm {

// Logo files larger than this are not read: no sensible logo comes near it.
inline constexpr std::uint64_t kMaxLogoFileBytes = std::uint64_t{64} << 20;
// Logos whose header declares more pixels than this are not decoded (a small file can declare an
// enormous image).
inline constexpr std::int64_t kMaxLogoPixels = 64'000'000;

struct LogoBytes {
  std::optional<std::string> bytes;    // the file as read, when it decodes
  std::optional<std::string> problem;  // why a path was given but gave no logo
};

// "'/x/logo.png'": a path as messages quote it, a long one cut short.
std::string quotedLogoPath(const std::string& path);

// The logo file's bytes for the exports that embed the file as it is: none without a path or
// when `drawn` is false. Decoded once, so a file that would give no logo is reported ("cannot
// read '/x/logo.png': No such file or directory", "'/x/logo.png' is not a PNG or JPEG image, or
// is damaged") instead of embedded.
LogoBytes readLogoBytes(const std::optional<std::string>& path, bool drawn);

// The logo file decoded for the rasters that draw it dot for dot, or why a path gave none (worded
// as readLogoBytes words it). Nothing without a path.
struct LogoImage {
  std::optional<LogoPixels> pixels;
  std::optional<std::string> problem;
};
LogoImage readLogoImage(const std::optional<std::string>& path);

}  // namespace kelm
