#include "state/workspace_problem.h"

#include <variant>

#include "labels/batch.h"
#include "labels/serial_run.h"
#include "models/errors.h"
#include "state/derived_values.h"

namespace kelm {
namespace {

// The message of whatever `attempt` throws, or none.
template <class Fn>
std::optional<std::string> failureOf(Fn&& attempt) {
  try {
    attempt();
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> nothingToShow(const AppSettings& s) {
  if (isSerial(s.mode)) {
    // The run is laid out without making all its items: a million-item list stays a list.
    std::variant<SerialRun, std::string> run = SerialRun::of(s);
    if (std::string* refusal = std::get_if<std::string>(&run)) return std::move(*refusal);
    return std::nullopt;
  }
  if (s.mode == AppMode::combo) {
    if (combinedLabelFor(s)) return std::nullopt;
    DataSourceInput sgtin = s.data;
    sgtin.kind = DataSourceKind::sgtin;
    return failureOf([&] { sgtin.encodeWith(sgtin.serial, SgtinFormat::digitalLink); })
        .value_or("the combined label cannot be built from this data");
  }
  return s.data.resolve().error;
}

std::string nothingToRender(const AppSettings& settings) {
  const std::optional<std::string> reason =
      settings.mode == AppMode::combo ? nothingToShow(settings) : settings.data.resolve().error;
  return reason.value_or("the workspace has nothing to export");
}

}  // namespace kelm
