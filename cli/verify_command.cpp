/*
 * Describes verify (its usage, long help and options) so that the light program can show help for
 * it and parse its arguments. This run has no engine: it reports that the verifier is absent and
 * returns the usage status. commandsWithVerifier in verify_run.cpp copies this description and
 * swaps in the real run for the programs that carry the engine. verifyRequest sends a verify
 * command line without --help to kelm-verify, so this run answers only where no such handoff was
 * made.
 */
#include "command.h"
#include "exit_codes.h"
#include "verify_handoff.h"
#include "workspace_loader.h"

namespace kelm::cli {

// The same description serves both programs, so the help and options shown never depend on which
// program prints them.
Command verifyCommand() {
  // maxPositionals is large because every scan, PDF or ZPL file, and the project too, comes as a
  // positional; runVerify tells them apart by extension.
  return Command{
      .name = "verify",
      .summary = "find, reconcile, measure and grade every code in scans, PDFs and ZPL",
      .usage = "FILE... [PROJECT [--set SECTION.KEY=VALUE]... | --log RUN.csv] [--dpi N] [--json] "
               "[--report REPORT.pdf]",
      .description =
          "Reads PNG, TIFF and JPEG images (at the resolution the file records, or --dpi), PDFs\n"
          "(each page rendered so the smallest module spans 8 pixels) and ZPL graphic fields, and\n"
          "finds every code on every page. Against a project (its items exactly as 'kelm log' lists\n"
          "them) or a reconciliation log ('kelm log --csv'), every expected symbol must be found\n"
          "exactly once with its exact payload (GS1 data AI by AI, with its symbology identifier);\n"
          "missing, duplicated, differing, unexpected and unreadable codes are listed with their\n"
          "page and position. Each code's X-dimension and quiet zones are measured, and it is\n"
          "graded in the manner of ISO/IEC 15416 (linear) or 15415 (2D). A grade from pixels does\n"
          "not replace a calibrated verifier's aperture, illumination and reflectance calibration.\n"
          "Exits 0 when everything reconciles (without a project or log: codes were read and none\n"
          "was unreadable), 1 when it does not, 2 for usage errors and unreadable files.",
      .options = {setOptionSpec(),
                  {.name = "--log", .takesValue = true, .help = "the reconciliation log (kelm log --csv) to hold the codes against"},
                  {.name = "--dpi", .takesValue = true, .help = "the resolution of the images and ZPL dots (default: the file's own)"},
                  {.name = "--json", .help = "print one JSON object instead of the table"},
                  {.name = "--report", .takesValue = true, .help = "also write a PDF report: a page a code, a summary first"},
                  {.name = "--no-grade", .help = "find, reconcile and measure without grading"}},
      .maxPositionals = 100000,
      // The light kelm hands verify to kelm-verify (see verify_handoff.h); the programs that
      // carry the engine put its run here.
      .run = [](const Arguments&, Streams& io) {
        // kExitUsage puts this case with the usage errors the description lists, not with a
        // failure to reconcile, which exits 1.
        io.err << "kelm verify: this program does not carry the verifier; run kelm-verify\n";
        return kExitUsage;
      },
  };
}

}  // namespace kelm::cli
