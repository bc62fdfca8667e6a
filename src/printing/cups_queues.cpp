/*
 * Talks to the CUPS scheduler over IPP through the lazily loaded libcups functions: it lists
 * queues with their driver details, finds one by name, and sends raw or PDF jobs. Each request
 * opens its own connection through connectScheduler, which fails early with a PrintError. A job
 * follows a fixed order: startJob creates it and starts its single document, writeDocument streams
 * the bytes in chunks, and finishDocument closes the document and returns the job id.
 * printDocument runs all three in one call; RawJob spreads them over calls to write and finish.
 */
#include "printing/cups_queues.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>

#include "models/message_text.h"
#include "printing/cups_library.h"
#include "printing/print_error.h"

namespace kelm::printing {
namespace {

// The deleters carry their function, so that no destructor has to reach for the library.
struct HttpClose {
  decltype(&::httpClose) closeHttp;
  void operator()(http_t* http) const { closeHttp(http); }
};
struct IppDelete {
  decltype(&::ippDelete) deleteIpp;
  void operator()(ipp_t* ipp) const { deleteIpp(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

std::string quoted(const std::string& text) {
  return "'" + excerpt(text) + "'";
}

// The response is owned from the moment it arrives, so ippDelete runs on every exit path; a null
// pointer never reaches the deleter.
Ipp owned(const CupsLibrary& cups, ipp_t* ipp) {
  return Ipp(ipp, IppDelete{cups.ippDelete});
}

// A scheduler that takes the connection but never answers is given up on after this long.
constexpr double kAnswerSeconds = 10.0;

// Asked by libcups when the scheduler has not answered in time: stop waiting.
int stopWaiting(http_t*, void*) {
  return 0;
}

Http connectScheduler(const CupsLibrary& cups) {
  // cupsServer gives either a host name or the path of a local socket; a leading '/' marks the
  // socket.
  const std::string server = cups.cupsServer();
  // libcups says "Host is down" for a local socket that is not there.
  if (server.starts_with('/') && ::access(server.c_str(), F_OK) != 0) {
    throw PrintError("CUPS is not running at " + quoted(schedulerName()) +
                     ": there is no scheduler socket there");
  }
  // Connects in blocking mode with a 5000 ms connection timeout, using the configured port and
  // encryption; the 10 s answer timeout is set on the connection after it opens.
  http_t* http = cups.httpConnect2(server.c_str(), cups.ippPort(), nullptr, AF_UNSPEC,
                                   cups.cupsEncryption(), 1, 5000, nullptr);
  if (http == nullptr) {
    throw PrintError("CUPS is not running at " + quoted(schedulerName()) + ": " +
                     cups.cupsLastErrorString());
  }
  cups.httpSetTimeout(http, kAnswerSeconds, stopWaiting, nullptr);
  return Http(http, HttpClose{cups.httpClose});
}

// libcups's last error; "Success" (its errno text when a request timed out) says nothing.
std::string lastError(const CupsLibrary& cups) {
  const std::string text = cups.cupsLastErrorString();
  // This text has to agree with kAnswerSeconds.
  if (text == "Success") return "it did not answer within 10 s";
  // When libcups has no message, the IPP status code is turned into its name instead.
  return text.empty() ? cups.ippErrorString(cups.cupsLastError()) : text;
}

std::string attributeText(const CupsLibrary& cups, ipp_attribute_t* attribute) {
  // Only the first value is read; an attribute without a string value gives an empty string.
  const char* text = cups.ippGetString(attribute, 0, nullptr);
  return text == nullptr ? std::string() : std::string(text);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// Compared lowercased: "Local Raw Printer" and any model naming ZPL count as raw, as does a queue
// with no make and model at all.
bool Queue::takesRaw() const {
  const std::string model = lower(makeAndModel);
  return model.empty() || model.find("raw") != std::string::npos ||
         model.find("zpl") != std::string::npos;
}

std::optional<std::string> Queue::otherLanguage() const {
  // Named as a word: "Zebra LP2844 (EPL2)", "TSC TTP-244 TSPL", "Datamax DPL".
  static const std::regex kLanguage(R"((^|[^A-Za-z])(EPL|TSPL|DPL)[0-9]*($|[^A-Za-z]))",
                                    std::regex::icase);
  // A model naming ZPL counts as a ZPL printer even if it also names another language.
  if (lower(makeAndModel).find("zpl") != std::string::npos) return std::nullopt;
  // The make and model is searched before the description, and the first match wins.
  for (const std::string* text : {&makeAndModel, &info}) {
    std::smatch match;
    if (std::regex_search(*text, match, kLanguage)) {
      // Group 2 is the name without its version digits: "EPL2" gives "EPL". The match ignores case
      // and is then uppercased, so "tspl" gives "TSPL".
      std::string language = match[2];
      for (char& c : language) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return language;
    }
  }
  return std::nullopt;
}

std::string schedulerName() {
  // A null from cupsServer falls back to "localhost".
  const char* server = cupsLibrary().cupsServer();
  return server == nullptr ? std::string("localhost") : std::string(server);
}

std::vector<Queue> listQueues() {
  const CupsLibrary& cups = cupsLibrary();
  const Http http = connectScheduler(cups);
  // cupsDoRequest frees the request it is given, so only the response is wrapped for deletion.
  ipp_t* request = cups.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const kAttributes[] = {"printer-name", "printer-make-and-model",
                                            "device-uri", "printer-info",
                                            "printer-state", "printer-is-accepting-jobs",
                                            "printer-state-message",
                                            "printer-resolution-default", "media-default",
                                            "media-supported"};
  // Only the listed attributes are asked for, which are all the loop below reads.
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  const Ipp response = owned(cups, cups.cupsDoRequest(http.get(), request, "/"));
  // The scheduler answers not-found when it has no queues; that is an empty list, not an error.
  if (cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return {};  // no queues at all
  // Status codes above OK_CONFLICTING are errors, and a null response fails even with a success
  // status.
  if (!response || cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    throw PrintError("CUPS at " + quoted(schedulerName()) + " did not list its printers: " +
                     lastError(cups));
  }
  std::string defaultName;
  // The default is asked over the same connection. Any failure leaves defaultName empty, and since
  // only named queues are kept, no queue is then marked default.
  if (ipp_t* request2 = cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT)) {
    const Ipp answer = owned(cups, cups.cupsDoRequest(http.get(), request2, "/"));
    if (answer) {
      if (ipp_attribute_t* a = cups.ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME))
        defaultName = attributeText(cups, a);
    }
  }
  std::vector<Queue> queues;
  Queue current;
  bool open = false;
  // Each printer's attributes arrive in a printer group. An attribute of any other group,
  // including the separators between printers, closes the queue being built. A queue without a
  // printer-name is dropped.
  for (ipp_attribute_t* a = cups.ippFirstAttribute(response.get()); a != nullptr;
       a = cups.ippNextAttribute(response.get())) {
    if (cups.ippGetGroupTag(a) != IPP_TAG_PRINTER) {
      if (open && !current.name.empty()) queues.push_back(current);
      current = Queue{};
      open = false;
      continue;
    }
    open = true;
    const std::string name = cups.ippGetName(a) == nullptr ? "" : cups.ippGetName(a);
    if (name == "printer-name") current.name = attributeText(cups, a);
    if (name == "printer-make-and-model") current.makeAndModel = attributeText(cups, a);
    if (name == "device-uri") current.deviceUri = attributeText(cups, a);
    if (name == "printer-info") current.info = attributeText(cups, a);
    if (name == "printer-state")
      current.stopped = cups.ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (name == "printer-is-accepting-jobs") current.acceptingJobs = cups.ippGetBoolean(a, 0) != 0;
    if (name == "printer-state-message") current.stateMessage = attributeText(cups, a);
    if (name == "printer-resolution-default") {
      int vertical = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int horizontal = cups.ippGetResolution(a, 0, &vertical, &units);
      if (horizontal > 0) {
        // A resolution per centimetre becomes one per inch: 80 dots/cm gives 80*2.54+0.5 = 203.7,
        // truncated to 203.
        current.resolutionDpi = units == IPP_RES_PER_CM
                                    ? static_cast<int>(horizontal * 2.54 + 0.5)
                                    : horizontal;
      }
    }
    if (name == "media-default") current.mediaDefault = attributeText(cups, a);
    if (name == "media-supported") {
      // Every value is kept, in the order CUPS gives them.
      for (int i = 0; i < cups.ippGetCount(a); ++i) {
        const char* text = cups.ippGetString(a, i, nullptr);
        if (text != nullptr) current.mediaSupported.emplace_back(text);
      }
    }
  }
  // No separator follows the last printer, so it is flushed here.
  if (open && !current.name.empty()) queues.push_back(current);
  for (Queue& q : queues) q.isDefault = q.name == defaultName;
  return queues;
}

Queue findQueue(const std::string& name) {
  const std::vector<Queue> queues = listQueues();
  const auto it = std::find_if(queues.begin(), queues.end(),
                               [&](const Queue& q) { return lower(q.name) == lower(name); });
  if (it == queues.end()) {
    throw PrintError("no CUPS printer is named " + quoted(name) +
                     (queues.empty() ? std::string("; CUPS has no printers")
                                     : std::string("; kelm print --list names them")));
  }
  return *it;
}

namespace {

// A job created on `queue` with its one document started: what is written to `http` next is the
// document's bytes.
struct StartedJob {
  // The connection the document is written on; it moves with the job because the same connection
  // must carry everything from cupsStartDocument to cupsFinishDocument.
  Http http;
  int id = 0;
};

StartedJob startJob(const CupsLibrary& cups, const std::string& queue, const std::string& title,
                    const char* format, const std::vector<JobOption>& jobOptions) {
  Http http = connectScheduler(cups);
  cups_option_t* options = nullptr;
  int count = 0;
  for (const JobOption& option : jobOptions)
    count = cups.cupsAddOption(option.name.c_str(), option.value.c_str(), count, &options);
  const int job = cups.cupsCreateJob(http.get(), queue.c_str(), title.c_str(), count, options);
  // The options are freed right after the create call, whether or not the job was created.
  cups.cupsFreeOptions(count, options);
  if (job == 0) {
    throw PrintError("CUPS refused a job for " + quoted(queue) + ": " + lastError(cups));
  }
  // The final 1 marks this as the job's last document, so finishing it completes the job.
  if (cups.cupsStartDocument(http.get(), queue.c_str(), job, title.c_str(), format, 1) !=
      HTTP_STATUS_CONTINUE) {
    throw PrintError("CUPS did not take the job for " + quoted(queue) + ": " + lastError(cups));
  }
  return {std::move(http), job};
}

// Writes `bytes` to the started job; `sent` counts what CUPS took, for the message of a job it
// stopped taking.
void writeDocument(const CupsLibrary& cups, StartedJob& job, const std::string& queue,
                   std::string_view bytes, std::uint64_t& sent) {
  constexpr std::size_t kChunk = 1 << 16;
  // Bytes go in 64 KiB chunks: 150000 bytes are sent as 65536, 65536 and 18928. Empty input writes
  // nothing.
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    if (cups.cupsWriteRequestData(job.http.get(), bytes.data() + at, n) != HTTP_STATUS_CONTINUE) {
      throw PrintError("CUPS stopped taking the job for " + quoted(queue) + " after " +
                       std::to_string(sent) + " bytes: " + lastError(cups));
    }
    // sent grows only after a chunk is accepted, so a failure message reports what CUPS took.
    sent += n;
  }
}

int finishDocument(const CupsLibrary& cups, StartedJob& job, const std::string& queue) {
  // Anything above OK_CONFLICTING is a refusal, reported with libcups's last error.
  if (cups.cupsFinishDocument(job.http.get(), queue.c_str()) > IPP_STATUS_OK_CONFLICTING) {
    throw PrintError("CUPS did not accept the job for " + quoted(queue) + ": " +
                     lastError(cups));
  }
  return job.id;
}

int printDocument(const std::string& queue, std::string_view bytes, const std::string& title,
                  const char* format, const std::vector<JobOption>& jobOptions) {
  const CupsLibrary& cups = cupsLibrary();
  StartedJob job = startJob(cups, queue, title, format, jobOptions);
  std::uint64_t sent = 0;
  writeDocument(cups, job, queue, bytes, sent);
  return finishDocument(cups, job, queue);
}

}  // namespace

// Defined only here, behind the header's forward declaration, so the header names no libcups type.
struct RawJob::Open {
  StartedJob job;
};

RawJob::RawJob(std::string queue, std::string title, std::vector<JobOption> options)
    : queue_(std::move(queue)), title_(std::move(title)), options_(std::move(options)) {
  // Every raw job carries raw=true after whatever options the caller gave.
  options_.push_back({"raw", "true"});
}

RawJob::~RawJob() = default;

void RawJob::write(std::string_view bytes) {
  const CupsLibrary& cups = cupsLibrary();
  // The job is created on the first write; later writes add to the same document.
  if (!open_) {
    open_ = std::make_unique<Open>(
        Open{startJob(cups, queue_, title_, CUPS_FORMAT_RAW, options_)});
  }
  writeDocument(cups, open_->job, queue_, bytes, sent_);
}

int RawJob::finish() {
  // A job never written to is started here with no bytes, so finish always has a job to end.
  if (!open_) write({});
  return finishDocument(cupsLibrary(), open_->job, queue_);
}

int printRaw(const std::string& queue, std::string_view bytes, const std::string& title) {
  // The same raw option that RawJob appends.
  return printDocument(queue, bytes, title, CUPS_FORMAT_RAW, {{"raw", "true"}});
}

int printPdf(const std::string& queue, std::string_view pdf, const std::string& title,
             const std::vector<JobOption>& options) {
  return printDocument(queue, pdf, title, CUPS_FORMAT_PDF, options);
}

}  // namespace kelm::printing
