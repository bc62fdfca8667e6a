/*
 * Defines `kelm serials`. writeSerials parses --count, --length and --alphabet into a
 * SerialRequest and has checkSerialRequest validate it, turning its ArgumentError into a
 * UsageError. It then generates the serials, states their count and guess chance on io.err, and
 * writes them to standard output or atomically to a file. A failing random source or an unwritable
 * file ends with kExitNothing, and bad options throw UsageError.
 */
#include <charconv>
#include <string>
#include <system_error>

#include "command.h"
#include "exit_codes.h"
#include "labels/serial_generator.h"
#include "models/errors.h"
#include "state/atomic_file.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kCountOption = "--count";
constexpr std::string_view kLengthOption = "--length";
constexpr std::string_view kAlphabetOption = "--alphabet";
constexpr std::string_view kOutputOption = "--output";

// Parses an option as a size_t with from_chars, which must consume the whole text. So "", "12x",
// "-1", "+5" and values beyond size_t's range are all refused. An absent option gives fallback.
std::size_t wholeNumber(const Arguments& args, std::string_view option, std::size_t fallback) {
  if (!args.has(option)) return fallback;
  const std::string text = args.value(option);
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw UsageError(std::string(option) + " takes a whole number, got " + quotedText(text));
  }
  return value;
}

// Only the exact words digits and alnum are accepted, and no option means Digits.
SerialAlphabet alphabetOption(const Arguments& args) {
  if (!args.has(kAlphabetOption)) return SerialAlphabet::Digits;
  const std::string text = args.value(kAlphabetOption);
  if (text == "digits") return SerialAlphabet::Digits;
  if (text == "alnum") return SerialAlphabet::Alphanumeric;
  throw UsageError("--alphabet is digits or alnum, got " + quotedText(text));
}

int writeSerials(const Arguments& args, Streams& io) {
  // Because --count is required, the fallback 0 passed to wholeNumber for it is never used.
  if (!args.has(kCountOption)) throw UsageError("--count N is required: how many serials to draw");
  const SerialRequest request{.count = wholeNumber(args, kCountOption, 0),
                              .length = wholeNumber(args, kLengthOption, kDefaultSerialLength),
                              .alphabet = alphabetOption(args)};
  try {
    checkSerialRequest(request);
  } catch (const ArgumentError& e) {
    throw UsageError(e.what());
  }
  // An empty value selects standard output, the same as "-".
  const std::string output = args.value(kOutputOption);
  std::string serials;
  try {
    // Only a std::system_error from generation is caught here. The summary line below is written
    // only after the serials exist.
    serials = generateSerials(request);
  } catch (const std::system_error& e) {
    io.err << "kelm serials: the random source failed: " << shownText(e.what()) << "\n";
    return kExitNothing;
  }
  // The summary goes to io.err so standard output holds only serials. For example, count 1, length
  // 1, digits reads "1 serial of 1 digit", while alnum always says "letters and digits".
  io.err << "kelm serials: " << request.count << (request.count == 1 ? " serial of " : " serials of ")
         << request.length << " "
         << (request.alphabet == SerialAlphabet::Digits ? (request.length == 1 ? "digit" : "digits")
                                                        : "letters and digits")
         << "; chance of guessing a valid serial: " << guessChanceText(guessChance(request))
         << "\n";
  if (output.empty() || output == "-") {
    io.out << serials;
    return kExitOk;
  }
  try {
    // A FileError from writeFileAtomic becomes one line naming the path and the reason, with
    // kExitNothing.
    writeFileAtomic(output, serials);
  } catch (const FileError& e) {
    io.err << "kelm serials: cannot write " << quotedText(e.path().string()) << ": "
           << shownText(e.reason()) << "\n";
    return kExitNothing;
  }
  return kExitOk;
}

}  // namespace

// maxPositionals is 0, so every input comes from options.
Command serialsCommand() {
  return Command{
      .name = "serials",
      .summary = "draw unique unguessable serials for a run, one a line",
      .usage = "--count N [--length L] [--alphabet digits|alnum] [-o FILE]",
      .description =
          "Writes N distinct serials drawn from the operating system's cryptographic random "
          "source,\none a line, ready to be a serial list (serialization.source=list). Standard "
          "error states the\nchance of guessing a valid serial, N / alphabet^L; a run where it "
          "would exceed 1 in 10,000,\nor whose serials would not fit GS1 AI (21) (1 to 20 "
          "characters), is refused. FILE is\nreplaced only once complete; without -o (or with "
          "-o -) the serials go to standard output.",
      .options = {{.name = kCountOption,
                   .takesValue = true,
                   .help = "how many serials, 1 to 1,000,000 (required)"},
                  {.name = kLengthOption,
                   .takesValue = true,
                   .help = "characters a serial, 1 to 20 (default 16)"},
                  {.name = kAlphabetOption,
                   .takesValue = true,
                   .help = "digits (0-9, the default) or alnum (0-9, A-Z, a-z)"},
                  {.name = kOutputOption,
                   .shortName = "-o",
                   .takesValue = true,
                   .help = "the file to write; - or none for standard output"}},
      .maxPositionals = 0,
      .run = writeSerials,
  };
}

}  // namespace kelm::cli
