// The image commands of the workspace: what the "PNG" and "Copy" toolbar buttons produce, and the
// logo loading that every export shares. Each call works on the settings it is given.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/app_settings.h"
#include "labels/combined_label.h"

namespace kelm {

class ExportActions {
 public:
  // Logo files larger than this are not read: no sensible logo comes near it.
  static constexpr std::uint64_t kMaxLogoFileBytes = std::uint64_t{64} << 20;
  // Logos whose header declares more pixels than this are not decoded (a small file can declare
  // an enormous image).
  static constexpr std::int64_t kMaxLogoPixels = 64'000'000;

  // What the workspace shows, without rulers: in `combo` the combined label, in every other mode
  // the single code with its payload as the caption. None when the workspace has nothing valid
  // to render (no payload; an invalid GTIN or serial in `combo`). The logo is loaded first in
  // every mode; a missing or broken logo file only means no logo. EncoderError and RenderError
  // propagate.
  static std::optional<QImage> renderImage(const AppSettings& settings);

  // The logo file decoded (first frame, EXIF orientation applied), or none when there is no path
  // or the file is missing, unreadable, too large or not an image. Nothing is reported.
  static std::optional<QImage> loadLogo(const std::optional<std::string>& path);

  // The PNG bytes of the "PNG" and "Copy" commands: renderImage with the rulers added and the
  // settings' resolution recorded. None when there is nothing to render.
  static std::optional<std::vector<unsigned char>> pngExport(const AppSettings& settings);

  // Writes pngExport to `path` as given (no extension is added), replacing any file there
  // atomically. False, with nothing written, when there is nothing to export. Throws
  // FileWriteError (the previous file is left as it was), EncoderError and RenderError.
  static bool exportPngTo(const AppSettings& settings, const std::filesystem::path& path);

 private:
  // The combined label of the workspace, or none.
  static std::optional<CombinedLabel> combined(const AppSettings& settings);
};

}  // namespace kelm
