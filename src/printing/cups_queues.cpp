#include "printing/cups_queues.h"

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "models/message_text.h"
#include "printing/print_error.h"

namespace kelm::printing {
namespace {

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

std::string quoted(const std::string& text) {
  return "'" + excerpt(text) + "'";
}

Http connectScheduler() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              5000, nullptr);
  if (http == nullptr) {
    throw PrintError("CUPS is not running at " + quoted(schedulerName()) + ": " +
                     cupsLastErrorString());
  }
  return Http(http);
}

std::string lastError() {
  const std::string text = cupsLastErrorString();
  return text.empty() ? ippErrorString(cupsLastError()) : text;
}

std::string attributeText(ipp_attribute_t* attribute) {
  const char* text = ippGetString(attribute, 0, nullptr);
  return text == nullptr ? std::string() : std::string(text);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool Queue::takesRaw() const {
  const std::string model = lower(makeAndModel);
  return model.empty() || model.find("raw") != std::string::npos ||
         model.find("zpl") != std::string::npos;
}

std::string schedulerName() {
  const char* server = cupsServer();
  return server == nullptr ? std::string("localhost") : std::string(server);
}

std::vector<Queue> listQueues() {
  const Http http = connectScheduler();
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const kAttributes[] = {"printer-name", "printer-make-and-model",
                                            "device-uri", "printer-info"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  const Ipp response(cupsDoRequest(http.get(), request, "/"));
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return {};  // no queues at all
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    throw PrintError("CUPS at " + quoted(schedulerName()) + " did not list its printers: " +
                     lastError());
  }
  std::string defaultName;
  if (ipp_t* request2 = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT)) {
    const Ipp answer(cupsDoRequest(http.get(), request2, "/"));
    if (answer) {
      if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME))
        defaultName = attributeText(a);
    }
  }
  std::vector<Queue> queues;
  Queue current;
  bool open = false;
  for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
       a = ippNextAttribute(response.get())) {
    if (ippGetGroupTag(a) != IPP_TAG_PRINTER) {
      if (open && !current.name.empty()) queues.push_back(current);
      current = Queue{};
      open = false;
      continue;
    }
    open = true;
    const std::string name = ippGetName(a) == nullptr ? "" : ippGetName(a);
    if (name == "printer-name") current.name = attributeText(a);
    if (name == "printer-make-and-model") current.makeAndModel = attributeText(a);
    if (name == "device-uri") current.deviceUri = attributeText(a);
    if (name == "printer-info") current.info = attributeText(a);
  }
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

int printRaw(const std::string& queue, std::string_view bytes, const std::string& title) {
  const Http http = connectScheduler();
  cups_option_t* options = nullptr;
  const int count = cupsAddOption("raw", "true", 0, &options);
  const int job = cupsCreateJob(http.get(), queue.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (job == 0) {
    throw PrintError("CUPS refused a job for " + quoted(queue) + ": " + lastError());
  }
  if (cupsStartDocument(http.get(), queue.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    throw PrintError("CUPS did not take the job for " + quoted(queue) + ": " + lastError());
  }
  constexpr std::size_t kChunk = 1 << 16;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    if (cupsWriteRequestData(http.get(), bytes.data() + at, n) != HTTP_STATUS_CONTINUE) {
      throw PrintError("CUPS stopped taking the job for " + quoted(queue) + ": " + lastError());
    }
  }
  if (cupsFinishDocument(http.get(), queue.c_str()) > IPP_STATUS_OK_CONFLICTING) {
    throw PrintError("CUPS did not accept the job for " + quoted(queue) + ": " + lastError());
  }
  return job;
}

}  // namespace kelm::printing
