// What an edit brings along so that the workspace stays usable, with the sentence that tells the
// user what changed besides what they did. Pure functions of the edited settings.
#pragma once

#include <optional>
#include <string>

#include "models/app_settings.h"

namespace kelm {

struct FollowUp {
  AppSettings settings;
  std::string note;  // for the status bar
};

// A running-number sheet whose last number would pass Batch::kMaxNumber gets the highest start
// at which every code of its count fits (a start below 0 becomes 0): a sheet is never cut short
// and never silently refused. None when the start fits, and for list runs and other modes.
std::optional<FollowUp> startWithinRun(const AppSettings& settings);

// In the 1D workspaces, an SGTIN in a format the 1D symbology cannot carry (a Digital Link in
// GS1-128) is given the first format it can (the element string for GS1-128). None when the
// format is carried, when no format is, or when the data itself is at fault.
std::optional<FollowUp> carriableFormat(const AppSettings& settings);

// Every follow-up of an edit, applied in turn; the notes joined. None when none applied.
std::optional<FollowUp> followUps(const AppSettings& settings);

}  // namespace kelm
