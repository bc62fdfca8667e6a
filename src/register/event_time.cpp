#include "register/event_time.h"

#include <cstdio>
#include <cstdlib>

namespace kelm::reg {

EventTime eventTimeAt(std::time_t when) {
  std::tm local{};
  std::tm utc{};
  localtime_r(&when, &local);
  gmtime_r(&when, &utc);
  const long offsetMinutes = local.tm_gmtoff / 60;
  char offset[8];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", offsetMinutes < 0 ? '-' : '+',
                std::labs(offsetMinutes) / 60, std::labs(offsetMinutes) % 60);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S.000", &local);
  char utcStamp[40];
  std::strftime(utcStamp, sizeof utcStamp, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
  return EventTime{.local = std::string(stamp) + offset, .offset = offset, .utc = utcStamp};
}

}  // namespace kelm::reg
