/*
 * Maps output names and --format values to an OutputFormat. A valid --format wins but must agree
 * with any recognized extension. Without one, "-" means PNG, a recognized extension means its
 * format, an existing non-regular path means PNG, and anything else is a UsageError. Matching
 * ignores case and one leading dot.
 */
#include "output_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "arguments.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kWritten = ".png, .svg, .pdf or .zpl";

// The unsigned char parameter keeps tolower's argument valid for bytes above 127.
std::string lowered(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

std::string_view formatName(OutputFormat format) {
  switch (format) {
    case OutputFormat::svg:
      return "svg";
    case OutputFormat::pdf:
      return "pdf";
    case OutputFormat::zpl:
      return "zpl";
    case OutputFormat::png:
      // png breaks out to the return after the switch, which also answers any value outside the
      // enumerators.
      break;
  }
  return "png";
}

std::optional<OutputFormat> formatNamed(std::string_view name) {
  std::string lower = lowered(name);
  // ".PDF" becomes "pdf" and matches pdf; "jpeg" matches nothing and gives nullopt.
  if (lower.starts_with('.')) lower.erase(0, 1);
  for (const OutputFormat format :
       {OutputFormat::png, OutputFormat::svg, OutputFormat::pdf, OutputFormat::zpl}) {
    if (lower == formatName(format)) return format;
  }
  return std::nullopt;
}

OutputFormat outputFormat(const std::string& output, const std::string& formatOption) {
  const std::string extension =
      output == "-" ? std::string() : std::filesystem::path(output).extension().string();
  std::optional<OutputFormat> byName;
  // An unrecognized extension leaves byName empty, so "out.bin --format pdf" is accepted as PDF.
  if (!extension.empty()) byName = formatNamed(extension);
  if (!formatOption.empty()) {
    const std::optional<OutputFormat> chosen = formatNamed(formatOption);
    if (!chosen) {
      throw UsageError("--format " + quotedText(formatOption) +
                       " is not a format Kelm writes: png, svg, pdf or zpl");
    }
    // "out.svg --format pdf" names two different formats and is refused.
    if (byName && *byName != *chosen) {
      throw UsageError("the output " + quotedText(output) + " names a ." +
                       std::string(formatName(*byName)) + " file but --format is " +
                       std::string(formatName(*chosen)));
    }
    return *chosen;
  }
  if (output == "-") return OutputFormat::png;
  if (byName) return *byName;
  // A directory, device or FIFO is refused by name when it is written; its name says nothing of
  // a format.
  std::error_code error;
  // The error_code overload keeps a missing or unreadable path from throwing; such a path falls
  // through to the refusal.
  const std::filesystem::file_status status = std::filesystem::status(output, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return OutputFormat::png;
  // "labels" gives " has no extension"; "x.jpg" gives " is a .jpg file".
  const std::string what = extension.empty() ? " has no extension" : " is a " + extension + " file";
  throw UsageError("the output " + quotedText(output) + what + "; Kelm writes " +
                   std::string(kWritten) + " files (--format png|svg|pdf|zpl names the format " +
                   "of any other name)");
}

}  // namespace kelm::cli
