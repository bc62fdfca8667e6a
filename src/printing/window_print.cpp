#include "printing/window_print.h"

#include <exception>

#include "exports/dot_exports.h"
#include "formats/zpl/zpl_native.h"
#include "printing/design_print.h"
#include "printing/print_error.h"
#include "printing/sha256.h"
#include "printing/zpl_printer.h"

namespace kelm::printing {
namespace {

// Passes a job on to the printer, reporting its labels and stopping between pieces when asked.
class WatchedSink : public zpl::ZplSink {
 public:
  WatchedSink(ZplPrinter& printer, const ExportProgress& progress,
              const std::function<bool()>& stopRequested, std::size_t total)
      : printer_(printer), progress_(progress), stopRequested_(stopRequested), total_(total) {}
  void write(std::string_view text, std::size_t labels) override {
    if (stopRequested_ && stopRequested_()) throw PrintStopped("stopped");
    printer_.write(text, labels);
    if (progress_) progress_(std::min(base_ + labels, total_), total_);
  }
  void nextCopy(std::size_t perCopy) {
    base_ += perCopy;
    printer_.startCopy();
  }

 private:
  ZplPrinter& printer_;
  const ExportProgress& progress_;
  const std::function<bool()>& stopRequested_;
  std::size_t total_;
  std::size_t base_ = 0;
};

}  // namespace

std::string printFromWindow(const AppSettings& settings, const WindowPrint& print,
                            const ExportProgress& progress,
                            const std::function<bool()>& stopRequested) {
  JobRecord record;
  record.time = utcNow();
  record.printer = print.printer;
  record.outcome = "refused";
  record.title = jobTitle(settings);
  record.copies = settings.jobCopies;
  if (print.design) {
    record.design = *print.design;
    record.designSha256 = fileSha256(*print.design);
  }
  const auto log = [&] {
    // A log that cannot be written fails no print: the window has said what printed.
    if (print.jobLog) {
      appendJobRecord(record, *print.jobLog);
    } else {
      appendJobRecord(record);
    }
  };
  std::optional<ZplPrinter> job;
  try {
    const PrintTarget target = PrintTarget::of(print.printer);
    record.deviceUri = target.deviceUri;
    if (const auto reason = jobRefusal(settings)) throw PrintError(*reason);
    if (const auto reason = resolutionRefusal(target, settings.dpi))
      throw PrintError(*reason + "; kelm print --force prints it anyway");
    const std::size_t perCopy = printedItemCount(settings);
    if (!target.takesZpl()) {
      const std::optional<PageJob> pages = pageJob(
          settings, target.queue ? &*target.queue : nullptr,
          isSerial(settings.mode) ? print.pageRanges : std::string());
      if (!pages) throw PrintError("the workspace has nothing to print");
      record.items = jobItems(settings, perCopy);
      const Sent sent = sendPages(target, *pages, jobTitle(settings));
      record.outcome = "sent";
      record.jobId = sent.jobId;
      record.bytes = pages->pdf.size();
      log();
      return sent.message;
    }
    if (!print.pageRanges.empty())
      throw PrintError("a label printer prints labels, not pages; print every page");
    const bool port = target.kind == PrintTarget::Kind::rawPort;
    const bool native = settings.zplMode == ZplMode::native;
    const PrintLogo logo = native ? PrintLogo{} : PrintLogo::of(settings);
    job.emplace(target, jobTitle(settings), port ? std::vector<JobOption>{} : copiesOption(settings));
    const std::size_t copies = port ? static_cast<std::size_t>(settings.jobCopies) : 1;
    WatchedSink sink(*job, progress, stopRequested, perCopy * copies);
    for (std::size_t copy = 0; copy < copies; ++copy) {
      if (copy > 0) sink.nextCopy(perCopy);
      const bool made = native ? zpl::writeNativeZpl(settings, sink)
                               : DotExports::writeGraphicZpl(settings, sink, {}, &logo);
      if (!made) throw PrintError("the workspace has nothing to print");
    }
    const std::string sent = job->finish();
    record.outcome = "sent";
    record.jobId = job->jobId();
    record.bytes = job->sent();
    record.items = jobItems(settings, job->labelsWritten());
    log();
    return sent;
  } catch (const std::exception& e) {
    const bool stopped = dynamic_cast<const PrintStopped*>(&e) != nullptr;
    std::string message = stopped ? "stopped" : e.what();
    if (job && job->sent() > 0) {
      record.outcome = "failed";
      record.bytes = job->sent();
      record.items = jobItems(settings, job->labelsWritten());
      record.accepted = jobItems(settings, job->labelsAccepted());
      message += "; " + job->labelsTaken();
    }
    record.message = message;
    log();
    if (stopped) throw PrintStopped(message);
    if (job && job->sent() > 0) throw PrintError(message);
    throw;
  }
}

}  // namespace kelm::printing
