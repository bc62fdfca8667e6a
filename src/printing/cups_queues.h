// The CUPS scheduler's queues, asked over IPP wherever CUPS_SERVER (or the client configuration)
// points, and raw jobs sent to them: the ZPL of a label printer goes to its queue unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/pwg_media.h"

namespace kelm::printing {

struct Queue {
  std::string name;
  std::string makeAndModel;  // "Local Raw Printer" for a queue without a driver
  std::string deviceUri;
  std::string info;
  bool isDefault = false;
  // A stopped (disabled) queue keeps its jobs without printing them; one not accepting jobs
  // refuses them.
  bool stopped = false;
  bool acceptingJobs = true;
  std::string stateMessage;
  // What CUPS knows of the driver: the resolution it prints at (printer-resolution-default, from
  // a PPD's DefaultResolution), the paper a job gets when it names none (media-default) and the
  // media it names (media-supported, whose custom_min_/custom_max_ give a custom size range).
  std::optional<int> resolutionDpi;
  std::string mediaDefault;
  std::vector<std::string> mediaSupported;

  // A queue without a driver passes jobs to the printer as they are: the kind a ZPL label
  // printer is set up with, and the one Kelm sends ZPL to. Any other queue prints pages.
  bool takesRaw() const;
  // The label printer language other than ZPL that the queue's make and model or description
  // name ("EPL", "TSPL", "DPL"), or none.
  std::optional<std::string> otherLanguage() const;
};

// Every queue of the scheduler, in its order. Throws PrintError when the scheduler cannot be
// reached ("CUPS is not running at '/run/cups/cups.sock': …") or refuses the request.
std::vector<Queue> listQueues();

// The queue named `name` (case as CUPS compares it: without regard to case). Throws PrintError
// when there is none ("no CUPS printer is named 'x'; kelm print --list names them") and as
// listQueues.
Queue findQueue(const std::string& name);

// A job option, as `lp -o NAME=VALUE` gives it.
struct JobOption {
  std::string name;
  std::string value;
};

// Sends `bytes` to `queue` as one raw job titled `title`; returns the job's id. Throws
// PrintError when the scheduler cannot be reached or refuses the job.
int printRaw(const std::string& queue, std::string_view bytes, const std::string& title);

// A raw job sent to a queue as it is made. The job is created with the first bytes, so a run that
// turns out to have nothing leaves no empty job behind. Throws PrintError when the scheduler
// cannot be reached or refuses the job.
class RawJob {
 public:
  RawJob(std::string queue, std::string title, std::vector<JobOption> options = {});
  RawJob(const RawJob&) = delete;
  RawJob& operator=(const RawJob&) = delete;
  ~RawJob();

  void write(std::string_view bytes);
  // Ends the job; returns its id.
  int finish();
  std::uint64_t sent() const { return sent_; }

 private:
  struct Open;
  std::string queue_;
  std::string title_;
  std::vector<JobOption> options_;
  std::unique_ptr<Open> open_;
  std::uint64_t sent_ = 0;
};

// Sends a PDF document to `queue` as one job titled `title`, with `options` (media, scaling,
// copies…): CUPS's filters turn it into what the printer speaks. Returns the job's id. Throws
// as printRaw.
int printPdf(const std::string& queue, std::string_view pdf, const std::string& title,
             const std::vector<JobOption>& options);

// Where the scheduler is asked: CUPS_SERVER, the client configuration or the default socket.
std::string schedulerName();

}  // namespace kelm::printing
