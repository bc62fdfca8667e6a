// Writing what `kelm export` produces: the vector formats (SVG, the PDFs, the split runs of a
// serial list), the print rasters (PNG, graphic ZPL), and what every export shares: how the
// bytes reach their file and how a failure is reported.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"

namespace kelm::cli {

// "-" is standard output; every other name a file, replaced atomically. Throws FileError.
void writeOutput(const std::string& output, const std::vector<unsigned char>& bytes,
                 std::ostream& out);

// Every format says the same when it leaves out a logo whose file gave none: the window falls back
// silently, a command line says why.
void warnOfLogo(const std::optional<std::string>& problem, std::ostream& err);

// Says why the workspace gives nothing to write ("kelm export: …") and returns exit status 1.
int reportNothingToExport(const AppSettings& settings, Streams& io);

// Runs `write`, turning each failure it can throw (the encoder's, the drawing's, the PDF
// writer's, a file's) into one "kelm export: …" line and exit status 1.
int reportingFailures(Streams& io, const std::function<int()>& write);

// `kelm export` of an .svg or .pdf output, once the request is settled.
int exportVector(const Workspace& workspace, const ExportRequest& request, Streams& io);

// `kelm export` of a .png or a graphic .zpl, drawn by the dot painter.
int exportDots(const Workspace& workspace, const ExportRequest& request, Streams& io);

}  // namespace kelm::cli
