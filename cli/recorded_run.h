// How `kelm export` and `kelm print` record a serialized run in the serial register: the run's
// serials are issued (refused when one was issued before, unless --reprint) before anything is
// written or sent, and the job is closed after — a print's serials become "printed" only once
// the printer has taken the whole job.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "command.h"
#include "workspace_loader.h"

namespace kelm::cli {

inline constexpr std::string_view kRegisterOption = "--register";
inline constexpr std::string_view kReprintOption = "--reprint";

OptionSpec registerOptionSpec();
OptionSpec reprintOptionSpec();

// The register named by --register or the project's serialization.register, or none.
std::optional<std::string> chosenRegister(const Arguments& args, const AppSettings& settings);

enum class RecordedAs { exported, printed };

// Runs `work` on the workspace as the register issued it (a continued sequence starts after the
// register's last number) and closes the job by `work`'s status. Without a register, or for a
// workspace that is no serialized run, `work` runs on the workspace as it is. A run the register
// refuses, or a register that cannot be written, is reported on io.err ("<who>: …") with exit
// status 1 and nothing is written or sent.
int recordedRun(const Arguments& args, const Workspace& workspace, std::string_view who,
                const std::string& target, RecordedAs as, Streams& io,
                const std::function<int(const Workspace&)>& work);

}  // namespace kelm::cli
