// A file an export command produces, and how a long export reports its progress.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// A file an export command produces, with what its save dialog offers.
struct ExportedFile {
  std::vector<unsigned char> bytes;
  std::string suggestedName;  // "code.svg", "code.pdf", "batch.pdf" or "label.png"
  std::string typeLabel;      // "SVG image", "PDF document" or "PNG image"
  std::string extension;      // "svg", "pdf" or "png", without the dot
  // Set when the file should show a logo but the logo file gave none, so it has no logo.
  std::optional<std::string> logoProblem;

  std::string_view text() const {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

// Reports how far a batch sheet has come: `done` of `total` items laid out.
using ExportProgress = std::function<void(std::size_t done, std::size_t total)>;

}  // namespace kelm
