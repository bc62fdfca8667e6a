// The "SVG" and "PDF" commands' documents, each through one function so the window does not
// depend on how the exporters are put together.
#pragma once

#include <optional>

#include "models/app_settings.h"
#include "models/size_result.h"
#include "ui/saved_file.h"

namespace kelm {

// The SVG document of the single code, or none when the workspace has none to export (not a
// single 1D or 2D workspace, no payload). Throws what the exporter throws.
std::optional<SavedFile> svgExport(const AppSettings& settings,
                                   const std::optional<SizeResult>& single);

// What the "PDF" command writes: the sheet PDF in the serialized workspaces (reporting its
// progress), the label PNG in `combo`, otherwise the single-code PDF. None when there is nothing
// to export.
std::optional<SavedFile> pdfExport(const AppSettings& settings,
                                   const std::optional<SizeResult>& single,
                                   const ExportProgress& progress);

}  // namespace kelm
