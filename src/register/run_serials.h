// What a serialized workspace's run issues into the register: its scope and its serials.
#pragma once

#include <string>

#include "models/app_settings.h"
#include "register/serial_register.h"

namespace kelm::reg {

// "01:" + the GTIN-14 for SGTIN data; "design:" + `designName` for any other data.
std::string scopeOf(const AppSettings& settings, const std::string& designName);

// The request that issues the run of a serialized workspace (its running numbers, continued after
// the register's last number when serialization.continue=true, or its list's rows with each row's
// lot and expiry), for `facts` (scope, GTIN and company prefix filled in here). Throws
// SerialListError for a list that cannot be read.
IssueRequest issueRequestFor(const AppSettings& settings, JobFacts facts, bool reprint);

}  // namespace kelm::reg
