// Payload encoders for the serials of a run whose rows may carry their own lot, expiry or further
// AIs. The design's GS1 data is read and checked once; each set of row values is then checked only
// for its own values and for how its AIs combine with the design's, so a list with a lot a row
// costs a few small checks a row, not the whole design's again.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "encoders/gs1/element_string.h"
#include "models/data_source.h"

namespace kelm {

class SgtinRunEncoders {
 public:
  // Never throws: a fault of the design is thrown by rowHead, as serialEncoder would throw it.
  explicit SgtinRunEncoders(const DataSourceInput& design);

  // The elements before the serial of the rows whose list columns `ais` hold `values`: a lot
  // (10) or expiry (17) replaces the design's (a blank value keeps the design's), further AIs
  // join the design's own; in GS1's order and checked against every rule of GS1's syntax
  // dictionary with a stand-in serial. Throws FormatError or ArgumentError as
  // DataSourceInput::encodeWith would for the same data.
  Gs1Elements rowHead(const std::vector<std::string>& ais,
                      const std::vector<std::string>& values) const;

  // The payload of each serial for rows with `head` (from rowHead), in `format` (the design's
  // own when none); the serial passes its own rules (checkGs1Serial).
  DataSourceInput::SerialEncoder encoder(Gs1Elements head, std::optional<SgtinFormat> format) const;

 private:
  // The problem of a value of the design's, checked once, or none.
  const std::optional<std::string>* knownProblem(const Gs1Element& element) const;

  DataSourceInput design_;
  std::string gtin14_;
  Gs1Elements designExtras_;
  std::exception_ptr designFault_;  // an unreadable GTIN or further AIs: every row has them
  std::vector<std::pair<Gs1Element, std::optional<std::string>>> designChecked_;
  std::string digitalLinkBase_;
  std::exception_ptr baseFault_;  // an unusable Digital Link domain
};

}  // namespace kelm
