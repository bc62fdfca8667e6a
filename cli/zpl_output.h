// Where `kelm export` and `kelm print` send ZPL as it is made: a file (written atomically), standard
// output, a printer's raw port or a CUPS queue. A run of any length needs the memory of a few
// labels, and a printer that stops taking the job is told apart from one that printed it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "command.h"
#include "formats/zpl/zpl_sink.h"
#include "printing/zpl_printer.h"
#include "state/atomic_file.h"
#include "stop_on_signals.h"

namespace kelm::cli {

// "-" is standard output; any other name a file, replaced only by commit(). Throws FileError.
// SIGINT, SIGTERM, SIGHUP or SIGQUIT while it is open stop the job at the next piece or at
// commit() with ExportInterrupted; the unfinished file goes with the output.
class ZplOutput : public zpl::ZplSink {
 public:
  ZplOutput(const std::string& output, std::ostream& out);
  void write(std::string_view text, std::size_t labels) override;
  // Everything written reaches its file (renamed over the target) or standard output.
  void commit();

 private:
  void flush();
  void stopIfAsked() const;

  StopOnSignals stop_;
  std::ostream& out_;
  std::optional<AtomicFileWriter> file_;
  std::string buffer_;
  std::size_t labelsSent_ = 0;    // complete labels that reached standard output
  std::size_t labelsWritten_ = 0;  // complete labels handed to write()
};

using printing::ZplPrinter;

}  // namespace kelm::cli
