// The window's Print…: the design on a printer as `kelm print` sends it (a label printer's ZPL
// streamed label by label, a page printer's PDF), off the window's thread with progress and a
// stop, and recorded in the job log.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "exports/exported_file.h"
#include "models/app_settings.h"
#include "printing/job_log.h"
#include "printing/print_error.h"

namespace kelm::printing {

struct WindowPrint {
  std::string printer;     // a CUPS queue, or socket://HOST:PORT
  std::string pageRanges;  // a run's sheet pages ("2-3"); empty for all
  std::optional<std::string> design;  // the project file, when the design is saved in one
  std::optional<std::filesystem::path> jobLog;  // none: the user's
};

// A print stopped by the user before its end; what the printer took is said in the message.
class PrintStopped : public PrintError {
 public:
  using PrintError::PrintError;
};

// Prints the workspace; returns what was sent ("sent 24 labels (5120 bytes of ZPL) to 'zebra' as
// job 7"). `progress` hears the labels written of the whole; `stopRequested` is asked between
// pieces. Throws PrintError (PrintStopped for a stop), zpl::ZplError, EncoderError, RenderError
// and PdfError; every outcome is recorded in the job log first.
std::string printFromWindow(const AppSettings& settings, const WindowPrint& print,
                            const ExportProgress& progress,
                            const std::function<bool()>& stopRequested);

}  // namespace kelm::printing
