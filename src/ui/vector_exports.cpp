#include "ui/vector_exports.h"

#include <stdexcept>

#include "ui/export_actions.h"

namespace kelm {
namespace {

std::string text(const std::vector<unsigned char>& bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace

std::optional<SavedFile> svgExport(const AppSettings& settings, const std::optional<SizeResult>&) {
  if (settings.mode != AppMode::oneD && settings.mode != AppMode::twoD) return std::nullopt;
  throw std::runtime_error("SVG export is not part of this build yet");
}

std::optional<SavedFile> pdfExport(const AppSettings& settings, const std::optional<SizeResult>&,
                                   const ExportProgress&) {
  if (settings.mode == AppMode::combo) {
    const auto png = ExportActions::pngExport(settings);
    if (!png) return std::nullopt;
    return SavedFile{text(*png), {"PNG image", {"png"}}, "label.png"};
  }
  throw std::runtime_error("PDF export is not part of this build yet");
}

}  // namespace kelm
