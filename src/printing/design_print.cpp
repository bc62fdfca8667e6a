/*
 * Prepares a design for a printer and sends it. PrintTarget::of decides whether a printer string
 * is a raw socket, a raw CUPS queue or a page queue, and refuses queues that could not print the
 * design. resolutionRefusal, jobRefusal and validPageRanges report problems before anything is
 * sent. pageJob builds the PDF and CUPS options for a page queue, and sendZpl or sendPages
 * delivers the job. jobItems and printedItemCount describe which serialized items a job covered.
 */
#include "printing/design_print.h"

#include <cmath>

#include "exports/dot_exports.h"
#include "exports/vector_exports.h"
#include "formats/pdf/raster_pdf.h"
#include "labels/serial_run.h"
#include "symbols/encoder_error.h"
#include "models/message_text.h"
#include "models/number_format.h"
#include "printing/print_error.h"
#include "printing/raw_socket.h"

namespace kelm::printing {

namespace {

std::string quoted(const std::string& text) {
  return "'" + excerpt(text) + "'";
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Enough decimals that the page is the raster's size to far below a dot.
std::string millimetres(int dots, double dpi) {
  // Dots become millimetres to 4 decimals: 812 dots at 203.2 DPI are 101.5 mm.
  return fixedDecimal(dots * 25.4 / dpi, 4);
}

}  // namespace

PrintTarget PrintTarget::of(const std::string& printer) {
  // A socket URI bypasses CUPS entirely, so none of the queue checks below apply to it.
  if (parseSocketUri(printer)) return {printer, Kind::rawPort, printer};
  const Queue queue = findQueue(printer);
  // The queue's own state message, when there is one, is added in parentheses to the refusals
  // below.
  const std::string why = queue.stateMessage.empty() ? "" : " (" + excerpt(queue.stateMessage) + ")";
  if (queue.stopped) {
    throw PrintError("CUPS queue " + quoted(queue.name) + " is stopped" + why +
                     ": it would hold the job unprinted; 'cupsenable " + queue.name +
                     "' starts it");
  }
  if (!queue.acceptingJobs) {
    throw PrintError("CUPS queue " + quoted(queue.name) + " is not accepting jobs" + why +
                     "; 'cupsaccept " + queue.name + "' opens it");
  }
  // Only a raw queue is refused for another language; a queue with a driver is sent pages, not
  // ZPL.
  if (const auto language = queue.otherLanguage(); language && queue.takesRaw()) {
    // The message quotes whichever text named the language: the make and model if it contains it,
    // else the description, the same order otherLanguage searches.
    const std::string& says =
        lower(queue.makeAndModel).find(lower(*language)) != std::string::npos ? queue.makeAndModel
                                                                               : queue.info;
    throw PrintError("CUPS queue " + quoted(queue.name) + " is " + quoted(says) +
                     ", a printer of " + *language + ", not of the ZPL Kelm sends; name a ZPL "
                     "printer's queue");
  }
  // The queue is kept in the target so later checks can read its resolution and media.
  PrintTarget target{printer, queue.takesRaw() ? Kind::rawQueue : Kind::pageQueue,
                     queue.deviceUri, queue};
  return target;
}

namespace {

std::string dpiText(double dpi) {
  // A whole DPI is shown without decimals, any other with one: 203 gives "203", 203.2 gives
  // "203.2".
  return fixedDecimal(dpi, std::abs(dpi - std::round(dpi)) < 1e-9 ? 0 : 1);
}

}  // namespace

std::optional<std::string> resolutionRefusal(const PrintTarget& target, double designDpi) {
  // With no queue, no known queue resolution, or a design DPI that is not positive (NaN included),
  // there is nothing to compare, so nothing is refused.
  if (!target.queue || !target.queue->resolutionDpi || !(designDpi > 0)) return std::nullopt;
  const double printer = *target.queue->resolutionDpi;
  // A label printer sold as 203 DPI prints 8 dots a millimetre, as does a design at 203.2 DPI.
  const double ratio = printer / designDpi;
  // When target.takesZpl(), the two must agree within 0.2%: 203/203.2 = 0.99902 agrees. Otherwise
  // a whole multiple also agrees: 600 over 300 gives 2, while 600 over 203.2 gives 2.953 and is
  // refused.
  const bool agrees = target.takesZpl() ? std::abs(ratio - 1) < 0.002
                                        : ratio > 0.998 &&
                                              std::abs(ratio - std::round(ratio)) < 0.002;
  if (agrees) return std::nullopt;
  return "the design is at " + dpiText(designDpi) + " DPI; CUPS queue " +
         quoted(target.queue->name) + " prints at " + dpiText(printer) + " DPI" +
         (target.takesZpl() ? "" : ", not a whole multiple of it") +
         ", so its dots would not be the design's";
}

std::vector<JobOption> copiesOption(const AppSettings& settings) {
  // One copy is what a job prints without the option, so none is sent.
  if (settings.jobCopies == 1) return {};
  return {{"copies", std::to_string(settings.jobCopies)}};
}

std::string jobTitle(const AppSettings& settings) {
  return settings.jobTitle.empty() ? std::string("Kelm label") : settings.jobTitle;
}

std::optional<std::string> jobRefusal(const AppSettings& settings) {
  if (settings.jobCopies < 1 || settings.jobCopies > 9999) {
    return "printer.copies is " + std::to_string(settings.jobCopies) +
           "; a job prints 1 to 9999 copies";
  }
  return std::nullopt;
}

bool validPageRanges(std::string_view ranges) {
  if (ranges.empty()) return false;
  // Runs of "N" or "N-M" (N ≤ M), comma-separated, every page from 1.
  std::size_t at = 0;
  // The loop runs one step past the last comma; at reaches size+1 only after the final part.
  // "1-3,5" checks "1-3" then "5". A trailing comma leaves an empty part, which fails.
  while (at <= ranges.size()) {
    const std::size_t comma = std::min(ranges.find(',', at), ranges.size());
    const std::string_view part = ranges.substr(at, comma - at);
    const std::size_t dash = part.find('-');
    const auto page = [](std::string_view digits) -> long long {
      // An empty number, a non-digit or more than 9 digits yields 0, which the check below
      // rejects, so n never overflows.
      if (digits.empty() || digits.size() > 9) return 0;
      long long n = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
      }
      return n;
    };
    const long long first = page(part.substr(0, dash));
    const long long last = dash == std::string_view::npos ? first : page(part.substr(dash + 1));
    // Pages start at 1 and a range may not run backwards: "0", "3-1" and "2-" are all refused.
    if (first < 1 || last < first) return false;
    at = comma + 1;
  }
  return true;
}

namespace {

std::string mmText(double mm) {
  std::string text = fixedDecimal(mm, 1);
  // "50.0" becomes "50", while "25.4" stays as it is.
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

}  // namespace

std::optional<PageJob> pageJob(const AppSettings& settings, const Queue* queue,
                               const std::string& pageRanges) {
  // Never scaled to the paper: the print is only true at its own size.
  std::vector<JobOption> options{{"print-scaling", "none"}, {"fit-to-page", "false"}};
  for (JobOption& option : copiesOption(settings)) options.push_back(std::move(option));
  // A serialized run prints as a sheet PDF on Letter or A4, where page ranges pick among its
  // pages.
  if (isSerial(settings.mode)) {
    if (!pageRanges.empty()) options.push_back({"page-ranges", pageRanges});
    std::optional<ExportedFile> sheet = VectorExports::batchPdf(settings);
    if (!sheet) return std::nullopt;
    options.push_back({"media", settings.pageFormat == PageFormat::letter ? "Letter" : "A4"});
    // The sheet's pages are counted by the caller's reader; the job says only that it was sent.
    return PageJob{std::move(sheet->bytes), std::move(options), 0, std::move(sheet->logoProblem)};
  }
  if (!pageRanges.empty()) {
    throw PrintError("page ranges choose among a serialized run's sheet pages; a single code or "
                     "label is one page");
  }
  const PrintLogo logo = PrintLogo::of(settings);
  const std::optional<DotScene> scene = DotExports::labelScene(settings, MonoFont::open(), 0, &logo);
  if (!scene) return std::nullopt;
  // The size follows from the dots: 812 × 406 dots at 203.2 DPI are 101.5 × 50.75 mm.
  const PaperSize label{scene->width() * 25.4 / settings.dpi, scene->height() * 25.4 / settings.dpi};
  const std::string labelText = mmText(label.widthMm) + " × " + mmText(label.heightMm) + " mm";
  RasterPdf pdf("Kelm label");
  const std::optional<CustomRange> range =
      queue == nullptr ? std::nullopt : customRangeOf(queue->mediaSupported);
  const std::optional<PaperSize> paper =
      queue == nullptr ? std::nullopt : pwgSize(queue->mediaDefault);
  // A page of the label's exact size is used in two cases: when the queue states a custom size
  // range, or when no default paper is known, which includes having no queue.
  if (range || !paper) {
    if (range && !range->holds(label)) {
      throw PrintError("the label is " + labelText + "; CUPS queue " + quoted(queue->name) +
                       " takes pages of " + range->text() + " only");
    }
    pdf.addPage(*scene, settings.dpi);
    options.push_back({"media", "Custom." + millimetres(scene->width(), settings.dpi) + "x" +
                                    millimetres(scene->height(), settings.dpi) + "mm"});
  } else {
    // A driver without custom sizes: the label at its size in the middle of the queue's paper.
    if (label.widthMm > paper->widthMm + 0.01 || label.heightMm > paper->heightMm + 0.01) {
      throw PrintError("the label is " + labelText + ", larger than the " +
                       mmText(paper->widthMm) + " × " + mmText(paper->heightMm) +
                       " mm paper of CUPS queue " + quoted(queue->name) +
                       ", whose driver takes no other size");
    }
    // The paper is given in points, 72 to the inch: A4's 210 mm width is about 595.3 pt.
    pdf.addCentredPage(*scene, settings.dpi, paper->widthMm * 72 / 25.4,
                       paper->heightMm * 72 / 25.4);
    options.push_back({"media", queue->mediaDefault});
  }
  // A single label is always one page.
  return PageJob{pdf.save(), std::move(options), 1, logo.problem};
}

std::string sendZpl(const PrintTarget& target, const std::string& zpl) {
  const std::string size = std::to_string(zpl.size()) + " bytes of ZPL";
  // A socket target is addressed by its URI and gets the ZPL directly; any other goes to CUPS as a
  // raw job.
  if (target.kind == PrintTarget::Kind::rawPort) {
    sendRaw(*parseSocketUri(target.printer), zpl);
    return "sent " + size + " to " + quoted(target.printer);
  }
  const int job = printRaw(target.printer, zpl, "Kelm label");
  return "sent " + size + " to CUPS queue " + quoted(target.printer) + " as job " +
         std::to_string(job);
}

Sent sendPages(const PrintTarget& target, const PageJob& job, const std::string& title) {
  const int id = printPdf(
      target.printer,
      std::string_view(reinterpret_cast<const char*>(job.pdf.data()), job.pdf.size()), title,
      job.options);
  const std::string what =
      job.pages == 0 ? std::string("the sheet")
                     : std::to_string(job.pages) + (job.pages == 1 ? " page" : " pages");
  return {"sent " + what + " to CUPS queue " + quoted(target.printer) + " as job " +
              std::to_string(id),
          id};
}

namespace {

std::string serialAt(const SerialRun& run, std::size_t index) {
  std::string serial;
  // Visits only the item at index, to read its serial.
  run.forEach(index, index + 1, [&](std::size_t, const BatchItem& item) { serial = item.serial(); });
  return serial;
}

}  // namespace

JobItems jobItems(const AppSettings& settings, std::size_t count) {
  JobItems items{count, std::nullopt, std::nullopt};
  // A count of zero or a design that is not serial has no serials to report.
  if (count == 0 || !isSerial(settings.mode)) return items;
  const std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  const SerialRun* run = std::get_if<SerialRun>(&made);
  if (run == nullptr || run->size() == 0) return items;
  try {
    // If the first serial can be made but the last cannot, firstSerial stays set and lastSerial
    // stays empty.
    items.firstSerial = serialAt(*run, 0);
    // Copies of a run print it again from its start.
    items.lastSerial = serialAt(*run, (count - 1) % run->size());
  } catch (const EncoderError&) {
    // An item that cannot be made was never printed; the count says how far the job went.
  }
  return items;
}

std::size_t printedItemCount(const AppSettings& settings) {
  if (!isSerial(settings.mode)) return 1;
  const std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  const SerialRun* run = std::get_if<SerialRun>(&made);
  // A run that cannot be made counts as zero items.
  return run == nullptr ? 0 : run->size();
}

}  // namespace kelm::printing
