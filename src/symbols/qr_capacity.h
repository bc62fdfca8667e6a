// QR Code byte-mode capacities of ISO/IEC 18004 (8-bit byte mode, one segment, no ECI).
#pragma once

#include <cstdint>
#include <optional>

#include "models/symbology.h"

namespace kelm {

struct QrCapacity {
  static constexpr int kMinVersion = 1;
  static constexpr int kMaxVersion = 40;

  // Bytes that version `version` holds at `level`; std::out_of_range naming "version" outside
  // 1–40.
  static int byteCapacity(int version, QrEcLevel level);
  // Smallest version whose capacity at `level` holds `byteCount` bytes, or none.
  static std::optional<int> minVersionForBytes(std::int64_t byteCount, QrEcLevel level);
  // Modules per side: 4 × version + 17.
  static constexpr int modules(int version) { return 4 * version + 17; }
};

}  // namespace kelm
