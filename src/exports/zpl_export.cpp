/*
 * Writes the ZPL export. `forEachLabel` passes straight through to `DotExports`. `exportZpl`
 * checks the resolution first, then takes one of two paths. Native mode gets its text from
 * `zpl::nativeZpl` and never carries a logo problem. Graphic mode resolves the print logo once and
 * lends it to `DotExports::graphicZpl`, then attaches that logo's problem to the file.
 */
#include "exports/zpl_export.h"

#include <string>
#include <utility>

#include "exports/dot_exports.h"
#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_label.h"
#include "formats/zpl/zpl_native.h"

namespace kelm {

void ZplExport::forEachLabel(const AppSettings& settings,
                             const std::function<void(const DotScene&)>& label) {
  DotExports::forEachLabel(settings, label);
}

std::optional<ExportedFile> ZplExport::exportZpl(const AppSettings& settings,
                                                 const ExportProgress& progress) {
  // The result is discarded. The call runs before either mode builds anything, so whatever
  // `dotsPerMm` rejects about `settings.dpi` surfaces first.
  zpl::dotsPerMm(settings.dpi);
  const auto file = [](std::string text, std::optional<std::string> problem) {
    return ExportedFile{{text.begin(), text.end()}, "label.zpl", "ZPL label", "zpl",
                        std::move(problem)};
  };
  if (settings.zplMode == ZplMode::native) {
    std::optional<std::string> text = zpl::nativeZpl(settings);
    if (!text) return std::nullopt;
    return file(std::move(*text), std::nullopt);
  }
  // `logo` outlives the `graphicZpl` call that borrows it by pointer. Its `problem` is read
  // afterwards for the file.
  const PrintLogo logo = PrintLogo::of(settings);
  std::optional<std::string> text = DotExports::graphicZpl(settings, progress, &logo);
  if (!text) return std::nullopt;
  return file(std::move(*text), logo.problem);
}

}  // namespace kelm
