// kelm epcis: the commissioning events of a design's run, or of a finished job in the serial
// register, as an EPCIS 2.0 JSON-LD document, written as the items are made.
#include <charconv>
#include <optional>
#include <string>
#include <variant>

#include "command.h"
#include "encoders/gs1/element_string.h"
#include "encoders/gtin.h"
#include "encoders/sgtin.h"
#include "exit_codes.h"
#include "formats/epcis/epcis_document.h"
#include "labels/serial_run.h"
#include "models/errors.h"
#include "recorded_run.h"
#include "register/event_time.h"
#include "register/register_error.h"
#include "register/register_location.h"
#include "register/serial_register.h"
#include "state/atomic_file.h"
#include "streamed_file.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kOutputOption = "--output";
constexpr std::string_view kJobOption = "--job";
constexpr std::string_view kDigitalLinkOption = "--digital-link";
constexpr std::string_view kMaxEpcsOption = "--max-epcs";
// Upper bound for --max-epcs; when the option is absent, epcis::kDefaultMaxEpcsPerEvent applies
// instead.
constexpr std::size_t kMaxEpcsLimit = 1'000'000;

std::size_t maxEpcs(const Arguments& args) {
  if (!args.has(kMaxEpcsOption)) return epcis::kDefaultMaxEpcsPerEvent;
  const std::string text = args.value(kMaxEpcsOption);
  std::size_t n = 0;
  // The whole text must parse: "10k" stops early, "-5" and an empty value fail, and 0 or 1000001
  // fall outside the range, so each is a usage error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n == 0 || n > kMaxEpcsLimit)
    throw UsageError("--max-epcs takes a whole number from 1 to 1000000");
  return n;
}

// The event's read point and business location, each checked as an SGLN.
void placeEvents(const AppSettings& settings, epcis::EventContext& context) {
  // An unset location stays empty and is not checked; a set one must pass sglnProblem, and the
  // error names the setting so the user knows which --set to change.
  const auto checked = [](const std::string& value, const char* name) {
    if (value.empty()) return value;
    if (const auto problem = epcis::sglnProblem(value))
      throw UsageError(std::string(name) + " " + quotedText(value) + ": " + *problem);
    return value;
  };
  context.readPoint = checked(settings.epcisReadPoint, "epcis.readPoint");
  context.bizLocation = checked(settings.epcisBizLocation, "epcis.bizLocation");
}

// Makes each item's EPC from its serial: a pure-identity URI, or a Digital Link URI.
class EpcMaker {
 public:
  EpcMaker(std::string gtin14, std::int64_t companyPrefixLength, std::string domain,
           bool digitalLink)
      : gtin_(std::move(gtin14)),
        companyPrefixLength_(companyPrefixLength),
        domain_(std::move(domain)),
        digitalLink_(digitalLink) {}
  // Builds a new Sgtin from the one GTIN-14 and each serial; with digitalLink only the domain is
  // used, otherwise only the company prefix length.
  std::string operator()(const std::string& serial) const {
    const Sgtin sgtin = Sgtin::fromNormalized(gtin_, serial);
    return digitalLink_ ? sgtin.toDigitalLink(domain_) : sgtin.toEpcTagUri(companyPrefixLength_);
  }

 private:
  std::string gtin_;
  std::int64_t companyPrefixLength_;
  std::string domain_;
  bool digitalLink_;
};

// The document to `output` ("-" for standard output), written by `write` as it goes; a file
// appears only once complete.
void writeDocument(const std::string& output, Streams& io,
                   const std::function<void(std::ostream&)>& write) {
  // Standard output receives the bytes directly; a file goes through StreamedFile, and if write
  // throws, commit is never reached.
  if (output == "-") {
    write(io.out);
    return;
  }
  StreamedFile file(output);
  write(file.stream());
  file.commit();
}

int designEvents(const Arguments& args, Streams& io, epcis::EventContext context,
                 const std::string& output) {
  const Workspace workspace = loadWorkspace(args);
  writeWarnings(workspace, "kelm epcis", io.err);
  const AppSettings& settings = workspace.settings;
  // Called outside the try below, so a bad read point or business location ends as a usage error
  // (exit 2), not as a refusal.
  placeEvents(settings, context);
  const auto refuse = [&](const std::string& why) {
    io.err << "kelm epcis: " << shownText(why) << "\n";
    return kExitNothing;
  };
  // Only SGTIN data supplies a GTIN and serial to build EPCs from; any other source is refused
  // with exit 1 before the clock is read.
  if (settings.data.kind != DataSourceKind::sgtin)
    return refuse("commissioning events name SGTINs: the design's data must be an SGTIN");
  // The event time, its offset and the creation date all come from one reading of the clock, so
  // they agree.
  const reg::EventTime now = reg::eventTimeNow();
  context.eventTime = now.local;
  context.timeZoneOffset = now.offset;
  context.creationDate = now.utc;
  try {
    // Built inside the try: if normalizing the GTIN or building an EPC throws, the handlers below
    // turn it into a refusal.
    const EpcMaker epc(Gtin::normalize14(settings.data.gtin), settings.data.companyPrefixLength,
                       settings.data.digitalLinkDomain, args.has(kDigitalLinkOption));
    if (!isSerial(settings.mode)) {
      const std::string first = epc(settings.data.serial);  // refused before the file is made
      writeDocument(output, io, [&](std::ostream& out) {
        epcis::EpcisDocumentWriter writer(out, context);
        writer.add({first, settings.data.lot, settings.data.expiry});
        writer.finish();
      });
      return kExitOk;
    }
    // SerialRun::of yields either the run or the reason it cannot be made; that reason is refused
    // before any output is opened.
    std::variant<SerialRun, std::string> made = SerialRun::of(settings);
    if (const std::string* refusal = std::get_if<std::string>(&made)) return refuse(*refusal);
    const SerialRun& run = std::get<SerialRun>(made);
    writeDocument(output, io, [&](std::ostream& out) {
      epcis::EpcisDocumentWriter writer(out, context);
      // One item record is reused for the whole run; lot and expiry are cleared per item so one
      // item's lot never carries over to the next.
      epcis::CommissionedItem commissioned;
      run.forEach(0, run.size(), [&](std::size_t, const BatchItem& item) {
        commissioned.epc = epc(item.serial());
        commissioned.lot.clear();
        commissioned.expiry.clear();
        // AI 10 is the batch or lot and AI 17 the expiry date; if an AI repeats in one item, its
        // last value wins.
        for (const Gs1Element& e : parseGs1Elements(item.elements)) {
          if (e.ai == "10") commissioned.lot = e.value;
          if (e.ai == "17") commissioned.expiry = e.value;
        }
        writer.add(commissioned);
      });
      writer.finish();
    });
  } catch (const FileError& e) {
    return refuse("cannot " + e.action() + " " + quotedText(e.path().string()) + ": " +
                  e.reason());
  } catch (const UsageError&) {
    throw;
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  return kExitOk;
}

int jobEvents(const Arguments& args, Streams& io, epcis::EventContext context,
              const std::string& output) {
  std::int64_t id = 0;
  const std::string text = args.value(kJobOption);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Only a whole positive number is a job: "0", "-3" and "12a" are usage errors raised before the
  // workspace or register is read.
  if (error != std::errc() || end != text.data() + text.size() || id <= 0)
    throw UsageError("--job takes a job number, as kelm register lists them");
  const Workspace workspace = loadWorkspace(args);  // the read point and business location
  placeEvents(workspace.settings, context);
  const std::optional<std::string> chosen = chosenRegister(args, workspace.settings);
  // When chosenRegister gives none, the register at the default path is opened.
  const std::string location = chosen.value_or(reg::defaultRegisterPath());
  const auto refuse = [&](const std::string& why) {
    io.err << "kelm epcis: " << shownText(why) << "\n";
    return kExitNothing;
  };
  try {
    reg::SerialRegister book = reg::SerialRegister::open(location);
    const std::optional<reg::JobRecord> job = book.job(id);
    // Each refusal exits 1 before writeDocument, so no output file is created for a missing,
    // unfinished or SGTIN-less job.
    if (!job) return refuse("the register holds no job " + std::to_string(id));
    if (job->state != "done")
      return refuse("job " + std::to_string(id) + " has not finished (it is " + job->state + ")");
    if (job->facts.gtin.empty())
      return refuse("job " + std::to_string(id) + " issued no SGTINs (" + job->facts.scope + ")");
    // The events carry the time the job started, with its recorded offset; only the creation date
    // is now.
    context.eventTime = job->facts.started;
    context.timeZoneOffset = job->facts.timeZone;
    context.creationDate = reg::eventTimeNow().utc;
    const EpcMaker epc(job->facts.gtin, job->facts.companyPrefixLength,
                       job->facts.digitalLinkDomain, args.has(kDigitalLinkOption));
    writeDocument(output, io, [&](std::ostream& out) {
      epcis::EpcisDocumentWriter writer(out, context);
      // Only what the job commissioned: a reprint was commissioned by the job that issued it,
      // and a voided serial is not active.
      book.forEachSerial({.job = id}, [&](const reg::SerialRecord& s) {
        // Serials are skipped one by one inside the callback rather than stopping the walk, so
        // every serial the query returns is still visited.
        if (s.job != id || s.state == "voided") return;
        writer.add({epc(s.serial), s.lot, s.expiry});
      });
      writer.finish();
    });
  } catch (const reg::RegisterError& e) {
    return refuse(e.what());
  } catch (const FileError& e) {
    return refuse("cannot " + e.action() + " " + quotedText(e.path().string()) + ": " +
                  e.reason());
  } catch (const UsageError&) {
    throw;
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  return kExitOk;
}

int runEpcis(const Arguments& args, Streams& io) {
  epcis::EventContext context;
  // Parsed first, so a bad --max-epcs is a usage error before any workspace or register is read.
  context.maxEpcsPerEvent = maxEpcs(args);
  // Without -o the document goes to standard output; "-o ''" is refused rather than taken as "-".
  const std::string output = args.has(kOutputOption) ? args.value(kOutputOption) : "-";
  if (output.empty()) throw UsageError("-o takes the file to write, or - for standard output");
  // --job switches the source from the design's run to a finished job in the register; the
  // workspace then supplies only the locations.
  if (args.has(kJobOption)) return jobEvents(args, io, context, output);
  return designEvents(args, io, context, output);
}

}  // namespace

// Takes at most one positional, the project file; --set and --register come from the shared specs
// that other commands use as well.
Command epcisCommand() {
  return Command{
      .name = "epcis",
      .summary = "write the commissioning events of a run as an EPCIS 2.0 document",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... [--job N [--register FILE|postgresql://…]] "
               "[--digital-link] [--max-epcs N] [-o OUT.jsonld]",
      .description =
          "Writes an EPCIS 2.0 JSON-LD document of ObjectEvents that commission the design's "
          "items\n(action ADD, bizStep commissioning, disposition active): the serialized run's "
          "EPCs, or the\nsingle code's, as pure-identity URIs (urn:epc:id:sgtin:…) or with "
          "--digital-link as GS1\nDigital Link URIs. Each lot (and expiry) gets events of its "
          "own carrying cbvmda:lotNumber\nand cbvmda:itemExpirationDate; an event holds at most "
          "--max-epcs EPCs (default 10000).\nThe event time is now, with its time-zone offset; "
          "epcis.readPoint and epcis.bizLocation\n(SGLN URIs, urn:epc:id:sgln:…) name where. "
          "With --job N the events are those of a finished\njob in the serial register (its "
          "serials that are not voided, at the time it started).\nThe document is written as the "
          "items are made, to standard output or -o FILE (put in\nplace once complete).",
      .options = {setOptionSpec(),
                  {.name = kOutputOption,
                   .shortName = "-o",
                   .takesValue = true,
                   .help = "the document to write (default standard output)"},
                  {.name = kJobOption, .takesValue = true, .help = "a finished job of the register"},
                  registerOptionSpec(),
                  {.name = kDigitalLinkOption, .help = "EPCs as GS1 Digital Link URIs"},
                  {.name = kMaxEpcsOption,
                   .takesValue = true,
                   .help = "the most EPCs one event holds (default 10000)"}},
      .maxPositionals = 1,
      .run = runEpcis,
  };
}

}  // namespace kelm::cli
