// The serial list reader with any bytes: it returns a list or throws SerialListError, nothing
// else; every serial it returns is a valid AI (21) serial, unique, and each row has a value for
// each of the list's other columns.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "encoders/gs1_serial.h"
#include "labels/serial_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kelm::SerialList list;
  try {
    list = kelm::parseSerialList(bytes);
  } catch (const kelm::SerialListError&) {
    return 0;
  }
  if (list.size() == 0) std::abort();
  std::unordered_set<std::string> seen;
  std::size_t line = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const kelm::SerialListItem item = list.item(i);
    kelm::checkGs1Serial(item.serial);  // throws, and so fails the run, for an invalid serial
    if (!seen.insert(item.serial).second) std::abort();
    if (item.values.size() != list.ais.size()) std::abort();
    if (item.line <= line) std::abort();  // rows come in file order
    line = item.line;
  }
  return 0;
}
