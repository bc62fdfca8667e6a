// Which file `kelm export` writes, told by the output's name.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace kelm::cli {

enum class OutputFormat { png, svg, pdf, zpl };

// The output's extension, in any case: .svg, .pdf or .zpl; every other name gets the PNG, used
// as given, as the PNG command always wrote it.
inline OutputFormat outputFormat(const std::string& output) {
  std::string extension = std::filesystem::path(output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".svg") return OutputFormat::svg;
  if (extension == ".pdf") return OutputFormat::pdf;
  if (extension == ".zpl") return OutputFormat::zpl;
  return OutputFormat::png;
}

}  // namespace kelm::cli
