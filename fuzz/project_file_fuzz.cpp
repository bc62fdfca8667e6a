// Project files as they come from disk: any bytes. Reading either fails with ProjectFormatError
// or yields settings that write and read back unchanged, and whose size readout can be built.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/derived_values.h"
#include "state/project_io.h"
#include "state/size_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelm;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AppSettings settings;
  try {
    settings = ProjectIo::decode(text);
  } catch (const ProjectFormatError&) {
    return 0;
  }
  if (ProjectIo::decode(ProjectIo::encode(settings)) != settings) std::abort();
  // Sheets are built whole; a few items say as much as 5000 and keep the fuzzer fast.
  settings.batchCount = std::min<std::int64_t>(settings.batchCount, 3);
  const SizeReport report = workspaceReport(settings, singleSizeFor(settings),
                                            combinedLabelFor(settings), buildBatchFor(settings));
  // Texts a readout shows are built for every input, and never from a number out of range.
  for (const std::string& line : {report.sizeText(), report.detailText(), report.byteText()}) {
    if (line.find("nan") != std::string::npos || line.find("inf") != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
