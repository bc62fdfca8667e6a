/*
 * Reads a logo file with a byte cap, then decodes it with a pixel cap. readLogoBytes and
 * readLogoImage share readAndDecode; the first keeps the raw bytes and the second the decoded
 * pixels, and both keep its worded problem.
 */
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

namespace {

struct ReadLogo {
  std::string bytes;
  LogoDecoding decoded;
  std::optional<std::string> problem;
};

ReadLogo readAndDecode(const std::string& path) {
  ReadLogo logo;
  try {
    logo.bytes = readFileLimited(std::filesystem::path(path), kMaxLogoFileBytes);
  } catch (const FileError& e) {
    // A read failure returns before any decoding, leaving bytes and pixels empty.
    logo.problem = "cannot read " + quotedLogoPath(path) + ": " + e.reason();
    return logo;
  }
  logo.decoded = decodeLogoPixels(logo.bytes, kMaxLogoPixels);
  if (!logo.decoded.pixels) {
    // The separator fits the decoder's wording: a PNG reads "'/x/logo.png': it …", other input
    // reads "'/x/logo.png' …".
    const std::string separator =
        sniffImageFormat(logo.bytes) == ImageFormat::png ? ": it " : " ";
    logo.problem = quotedLogoPath(path) + separator + logo.decoded.problem;
  }
  return logo;
}

}  // namespace

LogoBytes readLogoBytes(const std::optional<std::string>& path, bool drawn) {
  // Without a path, or when the logo is not drawn, nothing is read and no problem is reported.
  if (!path || !drawn) return {};
  ReadLogo logo = readAndDecode(*path);
  if (logo.problem) return {std::nullopt, std::move(logo.problem)};
  return {std::move(logo.bytes), std::nullopt};
}

LogoImage readLogoImage(const std::optional<std::string>& path) {
  if (!path) return {};
  ReadLogo logo = readAndDecode(*path);
  return {std::move(logo.decoded.pixels), std::move(logo.problem)};
}

}  // namespace kelm
