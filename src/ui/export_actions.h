// The image commands of the workspace: what the "PNG" and "Copy" toolbar buttons produce, and the
// logo loading that every export shares. Each call works on the settings it is given.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "labels/combined_label.h"
#include "models/app_settings.h"
#include "render/raster_limits.h"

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

  struct LogoFile {
    std::optional<QImage> image;
    std::optional<std::string> problem;  // why a path was given but no image came of it
  };
  // loadLogo, with the reason when a path gives no image ("cannot read '/x/logo.png': No such
  // file or directory", "'/x/logo.png' is not a PNG or JPEG image", …).
  static LogoFile readLogo(const std::optional<std::string>& path);

  // The PNG bytes of the "PNG" and "Copy" commands: renderImage with the rulers added and the
  // settings' resolution recorded. None when there is nothing to render. The final raster's size
  // is checked before anything is drawn or the logo is read (RasterTooLargeError).
  static std::optional<std::vector<unsigned char>> pngExport(const AppSettings& settings);

  struct Png {
    std::vector<unsigned char> bytes;
    // Set when the workspace draws a logo but the logo file gave none, so none was drawn.
    std::optional<std::string> logoProblem;
  };
  // pngExport, telling why the logo was left out when it was.
  static std::optional<Png> pngWithReport(const AppSettings& settings);

  // The size in dots of what renderImage draws, found without drawing; none when there is
  // nothing to render. Throws as renderImage does.
  static std::optional<RasterSize> plannedImageSize(const AppSettings& settings);

  // Whether the workspace's 2D symbol carries a logo (a logo side above 0).
  static bool drawsLogo(const AppSettings& settings);

  // Writes pngExport to `path` as given (no extension is added), replacing any file there
  // atomically. False, with nothing written, when there is nothing to export. Throws
  // FileWriteError (the previous file is left as it was), EncoderError and RenderError.
  static bool exportPngTo(const AppSettings& settings, const std::filesystem::path& path);

 private:
  // The combined label of the workspace, or none.
  static std::optional<CombinedLabel> combined(const AppSettings& settings);
  // renderImage with a logo already loaded.
  static std::optional<QImage> renderWith(const AppSettings& settings,
                                          const std::optional<QImage>& logo);
};

}  // namespace kelm
