// The time an event happened, as EPCIS writes it: local time with its offset from UTC.
#pragma once

#include <ctime>
#include <string>

namespace kelm::reg {

struct EventTime {
  std::string local;   // 2026-03-01T09:30:00.000+01:00
  std::string offset;  // +01:00
  std::string utc;     // 2026-03-01T08:30:00.000Z
};

// The moment `when` in the process's time zone.
EventTime eventTimeAt(std::time_t when);
inline EventTime eventTimeNow() {
  return eventTimeAt(std::time(nullptr));
}

}  // namespace kelm::reg
