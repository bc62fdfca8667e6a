// Which file `kelm export` writes: told by the output's extension or by --format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelm::cli {

enum class OutputFormat { png, svg, pdf, zpl };

// "png", "svg", "pdf" or "zpl".
std::string_view formatName(OutputFormat format);

// The format named by `name` ("png", ".PNG", …), or none.
std::optional<OutputFormat> formatNamed(std::string_view name);

// The format `output` is written in: `formatOption` (--format) when given, otherwise the output's
// extension in any case; "-" (standard output), and an existing directory, device or FIFO (which
// the write refuses by name), are a PNG. Throws UsageError, naming the
// formats Kelm writes, for an extension Kelm does not write (a JPEG or EPS written as a PNG would
// be a file no one asked for), an unknown --format, and a --format its extension contradicts.
OutputFormat outputFormat(const std::string& output, const std::string& formatOption = {});

}  // namespace kelm::cli
