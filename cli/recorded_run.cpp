/*
 * Wraps an export or print in a serial-register job. recordedRun picks the register from
 * --register or the settings and opens it. It issues the run's serials as one job, runs the
 * caller's work on a copy of the workspace, and closes the job by the work's status through
 * closeJob. Register and serial-list errors raised while issuing end the run with kExitNothing
 * before work runs. closeJob turns its own register errors into kExitNothing. The option specs and
 * chosenRegister are also used by the register command.
 */
#include "recorded_run.h"

#include <filesystem>

#include "exit_codes.h"
#include "labels/serial_list.h"
#include "register/event_time.h"
#include "register/register_error.h"
#include "register/register_location.h"
#include "register/run_serials.h"
#include "register/serial_register.h"

namespace kelm::cli {
namespace {

// The design name for the register scope is the first positional's file name without its
// extension, so "labels/box.kelm" gives "box". With no positional it is "untitled".
std::string designName(const Arguments& args) {
  if (args.positionals.empty()) return "untitled";
  return std::filesystem::path(args.positionals.front()).stem().string();
}

// Closes the job by the status of its run: a print's serials become printed only once the job was
// sent whole.
int closeJob(reg::SerialRegister& book, const reg::IssuedJob& issued, RecordedAs as, int status,
             Streams& io, std::string_view who) {
  // markPrinted runs only for a successful print, and before finish, so an export's serials are
  // never marked printed. A register error here replaces the work's status with kExitNothing, even
  // when the work succeeded.
  try {
    if (status == kExitOk && as == RecordedAs::printed) book.markPrinted(issued.id, issued.items);
    book.finish(issued.id, status == kExitOk ? "done" : "failed", reg::eventTimeNow().local);
  } catch (const reg::RegisterError& e) {
    io.err << who << ": " << shownText(e.what()) << "\n";
    return kExitNothing;
  }
  return status;
}

}  // namespace

OptionSpec registerOptionSpec() {
  return {.name = kRegisterOption,
          .takesValue = true,
          .help = "the serial register: a SQLite file, postgresql://…, or default (the data "
                  "folder's)"};
}

OptionSpec reprintOptionSpec() {
  return {.name = kReprintOption,
          .help = "issue serials the register holds already, recorded as a reprint"};
}

std::optional<std::string> chosenRegister(const Arguments& args, const AppSettings& settings) {
  const std::optional<std::string> option =
      args.has(kRegisterOption) ? std::optional(args.value(kRegisterOption)) : std::nullopt;
  // An empty --register value is a usage error. An absent option passes nullopt, and
  // registerLocation receives it together with the settings' location.
  if (option && option->empty())
    throw UsageError("--register takes a SQLite file, a postgresql:// URI or 'default'");
  return reg::registerLocation(option, settings.registerLocation);
}

int recordedRun(const Arguments& args, const Workspace& workspace, std::string_view who,
                const std::string& target, RecordedAs as, Streams& io,
                const std::function<int(const Workspace&)>& work) {
  const std::optional<std::string> location = chosenRegister(args, workspace.settings);
  const bool continued = workspace.settings.sequenceStart == SequenceStart::afterRegister;
  // With no register, a continued sequence in a serial mode fails with kExitNothing and --reprint
  // is a usage error. Otherwise work runs on the unchanged workspace.
  if (!location) {
    if (continued && isSerial(workspace.settings.mode)) {
      io.err << who << ": serialization.continue=true needs a serial register (--register or "
                       "serialization.register)\n";
      return kExitNothing;
    }
    if (args.has(kReprintOption)) throw UsageError("--reprint needs a serial register");
    return work(workspace);
  }
  // With a register but a non-serial mode, work runs without the register being opened or any job
  // issued.
  if (!isSerial(workspace.settings.mode)) return work(workspace);

  const auto fail = [&](const std::string& why) {
    io.err << who << ": " << shownText(why) << "\n";
    return kExitNothing;
  };
  // book is optional because the register is opened inside the try. After the try it always holds
  // a value, because every caught failure there returns.
  std::optional<reg::SerialRegister> book;
  reg::IssuedJob issued;
  // run is a copy, so batchStart can move to where the register's issue began without touching the
  // caller's workspace.
  Workspace run = workspace;
  try {
    book.emplace(reg::SerialRegister::open(*location));
    const reg::EventTime now = reg::eventTimeNow();
    reg::JobFacts facts{.command = as == RecordedAs::printed ? "print" : "export",
                        .target = target,
                        .scope = reg::scopeOf(workspace.settings, designName(args)),
                        .started = now.local,
                        .timeZone = now.offset};
    const reg::IssueRequest request =
        reg::issueRequestFor(workspace.settings, facts, args.has(kReprintOption));
    issued = book->issue(request);
    // For a continued request the work's batch starts at issued.start. Otherwise the settings' own
    // start stays.
    if (request.continued) run.settings.batchStart = issued.start;
  } catch (const reg::RegisterError& e) {
    return fail(e.what());
  } catch (const SerialListError& e) {
    return fail(e.what());
  }
  // The issue summary goes to io.err, for example "kelm export: register job 7 issued 1 serial",
  // leaving io.out to the work.
  io.err << who << ": register job " << issued.id << " issued " << issued.items
         << (issued.items == 1 ? " serial" : " serials");
  if (issued.reprints > 0) io.err << ", " << issued.reprints << " of them reprints";
  io.err << "\n";
  // The run written or sent is exactly the run issued: a continued sequence starts where the
  // register put it.
  int status = kExitNothing;
  // If work throws, the job is closed as failed, closeJob's returned status is discarded, and the
  // original exception is rethrown.
  try {
    status = work(run);
  } catch (...) {
    // A run that stopped on an error still closes its job, as failed, before the error is told.
    closeJob(*book, issued, as, kExitNothing, io, who);
    throw;
  }
  // closeJob passes work's status through unless closing the job fails.
  return closeJob(*book, issued, as, status, io, who);
}

}  // namespace kelm::cli
