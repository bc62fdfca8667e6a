#include "exports/logo_file.h"

#include <filesystem>

#include "models/message_text.h"
#include "render/image_bytes.h"
#include "render/logo_pixels.h"
#include "state/atomic_file.h"

namespace kelm {

std::string quotedLogoPath(const std::string& path) {
  return "'" + excerpt(path) + "'";
}

LogoBytes readLogoBytes(const std::optional<std::string>& path, bool drawn) {
  if (!path || !drawn) return {};
  std::string bytes;
  try {
    bytes = readFileLimited(std::filesystem::path(*path), kMaxLogoFileBytes);
  } catch (const FileError& e) {
    return {std::nullopt, "cannot read " + quotedLogoPath(*path) + ": " + e.reason()};
  }
  if (const LogoDecoding decoded = decodeLogoPixels(bytes, kMaxLogoPixels); !decoded.pixels) {
    // Worded as the painted exports word it.
    const std::string separator =
        sniffImageFormat(bytes) == ImageFormat::png ? ": it " : " ";
    return {std::nullopt, quotedLogoPath(*path) + separator + decoded.problem};
  }
  return {std::move(bytes), std::nullopt};
}

}  // namespace kelm
