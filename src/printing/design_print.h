// `kelm print` and the window's Print…: the design on a printer. A label printer (a CUPS queue
// without a driver, or its raw port given as socket://HOST:PORT) gets the ZPL `kelm export -o
// x.zpl` writes; any other CUPS queue gets a PDF, which CUPS's filters turn into what the
// printer speaks: a serialized run as the sheet pages its PDF export holds, a single code or
// label on a page of its exact size holding the print raster's dots.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "models/app_settings.h"
#include "printing/cups_queues.h"
#include "printing/job_log.h"

namespace kelm::printing {

struct PrintTarget {
  enum class Kind { rawPort, rawQueue, pageQueue };
  std::string printer;  // the queue's name, or the "socket://HOST:PORT" given
  Kind kind = Kind::rawQueue;
  std::string deviceUri;  // where the printer is: the queue's device, or the raw port itself
  std::optional<Queue> queue;  // what CUPS says of the queue; none for a raw port

  bool takesZpl() const { return kind != Kind::pageQueue; }
  // What `printer` names: a raw port, or a CUPS queue asked for its driver. Throws PrintError
  // for a queue CUPS does not have, a scheduler it cannot reach, and a queue that is stopped or
  // refuses jobs (a job sent there would not print, whatever "sent" said), and a queue without a
  // driver whose make and model or description name another label printer language than ZPL.
  static PrintTarget of(const std::string& printer);
};

// Why the design's resolution is not the printer's, naming both ("the design is at 300 DPI; CUPS
// queue 'zebra' prints at 203 DPI"), or none when they agree or CUPS does not know. A label
// printer prints the design's dots only at its own resolution; a page printer at any whole
// multiple of it.
std::optional<std::string> resolutionRefusal(const PrintTarget& target, double designDpi);

// The job options every printer gets from the workspace: its copies (a label printer's queue
// repeats a raw job as often) and none else; the title is given to the job itself.
std::vector<JobOption> copiesOption(const AppSettings& settings);
// The job's title in the queue: printer.jobTitle, or "Kelm label".
std::string jobTitle(const AppSettings& settings);
// Why the workspace's job settings cannot be sent (copies outside 1–9999), or none.
std::optional<std::string> jobRefusal(const AppSettings& settings);

// What a page printer is sent: the PDF and the job options that keep it at its size.
struct PageJob {
  std::vector<unsigned char> pdf;
  std::vector<JobOption> options;
  std::size_t pages = 0;
  std::optional<std::string> logoProblem;  // why a drawn logo was left out
};

// The page job of the workspace for `queue` (its paper and custom sizes), or none when it has
// nothing to print. A serialized run is its sheet PDF on A4 or Letter, `pageRanges` ("1-3,7")
// printing only those pages. A single code or label is a page of its exact size where the
// driver takes custom sizes, and centred at its exact size on the queue's default paper where it
// takes none. Throws PrintError for a label outside the driver's custom range (naming it) or
// larger than the paper, and for page ranges on anything but a sheet; EncoderError,
// RenderError and PdfError.
std::optional<PageJob> pageJob(const AppSettings& settings, const Queue* queue = nullptr,
                               const std::string& pageRanges = {});

// Whether `ranges` is a list of pages and page ranges CUPS takes ("1-3,7"): every page from 1.
bool validPageRanges(std::string_view ranges);

// Sends ZPL to a label printer's raw port or raw CUPS queue; returns what was done ("sent 812
// bytes of ZPL to CUPS queue 'zebra' as job 3"). Throws PrintError.
std::string sendZpl(const PrintTarget& target, const std::string& zpl);

// What a page job or a label run handed over: the message ("sent 2 pages to 'office' as job 4")
// and the CUPS job's id.
struct Sent {
  std::string message;
  std::optional<int> jobId;
};

// Sends the page job to the queue. Throws PrintError.
Sent sendPages(const PrintTarget& target, const PageJob& job, const std::string& title);

// The first `count` items of the workspace's print for the job log: a serialized run's first and
// last serials (its items made again, only those two), otherwise the count alone.
JobItems jobItems(const AppSettings& settings, std::size_t count);

// The number of items the workspace prints: a serialized run's size, otherwise 1; 0 for a run
// that cannot be made.
std::size_t printedItemCount(const AppSettings& settings);

}  // namespace kelm::printing
