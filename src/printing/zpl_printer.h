// A label printer taking a ZPL job as it is made: a printer's raw port, connected at once so a
// printer that does not answer is found before any label is made, or a raw CUPS queue, whose job
// is created with its first bytes. It keeps the memory of a few labels whatever the run, and
// tells which labels the printer took when the job ends early.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/zpl/zpl_sink.h"
#include "printing/cups_queues.h"
#include "printing/design_print.h"
#include "printing/raw_socket.h"

namespace kelm::printing {

// A printer taking a job as it is made. A raw port is connected at once, so a printer that does not
// answer is found before any label is made; a CUPS job is created with its first bytes. Throws
// PrintError.
class ZplPrinter : public zpl::ZplSink {
 public:
  // A CUPS queue's job is titled `title` and given `options` (copies); a raw port knows neither.
  ZplPrinter(const PrintTarget& target, const std::string& title = "Kelm label",
             const std::vector<JobOption>& options = {});
  // What is written from here on is the next copy of the job: its labels count on from the last.
  void startCopy() { labelBase_ = labelsWritten_; }
  void write(std::string_view text, std::size_t labels) override;
  // Ends the job and says what was sent ("sent 1434 bytes of ZPL to 'zebra' as job 7").
  std::string finish();
  // Which of the job's labels the printer took, for a job that failed: "the first 40 labels
  // reached the printer whole", "no label reached the printer whole".
  std::string labelsTaken();
  // The bytes handed to the printer so far.
  std::uint64_t sent() const { return sent_; }
  // The labels complete in what was handed over, and in what the printer took.
  std::size_t labelsWritten() const { return labelsWritten_; }
  std::size_t labelsAccepted();
  // The CUPS job's id, once finish() has ended it.
  std::optional<int> jobId() const { return jobId_; }

 private:
  PrintTarget target_;
  std::unique_ptr<RawConnection> port_;
  std::unique_ptr<RawJob> queue_;
  std::uint64_t sent_ = 0;
  // The end of each piece not yet known to be taken, with the labels complete at its end.
  std::deque<std::pair<std::uint64_t, std::size_t>> pieces_;
  std::size_t labelsTaken_ = 0;
  std::size_t labelsWritten_ = 0;
  std::size_t labelBase_ = 0;
  std::optional<int> jobId_;
};

}  // namespace kelm::printing
