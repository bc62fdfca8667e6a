// Reads exported documents back with the tools a user or a print shop would use: poppler's
// pdfinfo, pdffonts, pdfimages, pdftotext and pdftoppm, qpdf, xmllint and rsvg-convert.
#pragma once

#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/shell.h"

namespace kelm::testing {

// What `command` printed on standard output; throws when it cannot be started.
inline std::string commandOutput(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

inline std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

struct PageSize {
  double widthPt = 0;
  double heightPt = 0;
};

// Every page's size, as pdfinfo reports it.
inline std::vector<PageSize> pdfPageSizes(const std::filesystem::path& pdf) {
  const std::string info = commandOutput("pdfinfo -f 1 -l 100000 " + quoted(pdf) + " 2>/dev/null");
  static const std::regex size(R"(Page\s+\d+ size:\s+([0-9.]+) x ([0-9.]+) pts)");
  std::vector<PageSize> pages;
  for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator();
       ++it) {
    pages.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return pages;
}

inline int pdfPageCount(const std::filesystem::path& pdf) {
  const std::string info = commandOutput("pdfinfo " + quoted(pdf) + " 2>/dev/null");
  std::smatch match;
  static const std::regex pages(R"(Pages:\s+(\d+))");
  return std::regex_search(info, match, pages) ? std::stoi(match[1]) : -1;
}

// The document with its streams uncompressed, as text that can be searched.
inline std::string uncompressedPdf(const std::filesystem::path& pdf) {
  return commandOutput("qpdf --qdf --object-streams=disable " + quoted(pdf) + " - 2>/dev/null");
}

}  // namespace kelm::testing
