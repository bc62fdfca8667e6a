// A label printer's settings for a job, written into its ZPL: darkness (^MD), print speed (^PR),
// media type (^MT) and tracking (^MN) once, ahead of the first label's fields, where the printer
// keeps them for the labels after; the quantity of each label (^PQ) in every label that prints.
// Unset settings write nothing, so the printer's own stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/zpl/zpl_sink.h"
#include "models/app_settings.h"

namespace kelm::zpl {

struct PrinterControl {
  std::int64_t darkness = 0;  // ^MD: -30 to 30 relative to the printer's darkness; 0 none
  std::int64_t speed = 0;     // ^PR: inches a second, 1 to 14; 0 none
  MediaType mediaType = MediaType::printer;
  MediaTracking mediaTracking = MediaTracking::printer;
  std::int64_t quantity = 1;  // ^PQ: 1 to 99,999,999

  static PrinterControl of(const AppSettings& settings);
  // Whether the ZPL differs at all from the printer's own settings.
  bool writesAnything() const;
  bool operator==(const PrinterControl&) const = default;
};

// Why the settings cannot be written as ZPL ("printer.darkness is 45; ^MD takes -30 to 30"), or
// none.
std::optional<std::string> controlRefusal(const PrinterControl& control);

// "^MD5^PR4^MTT^MNY": the settings the printer keeps, empty when none is set.
std::string setupCommands(const PrinterControl& control);

// Passes a job on to `sink` with the settings written in: the setup commands right after the
// first ^XA, and ^PQ before the ^XZ of every label that prints (a stored format, ^DF, prints
// none). ZPL's field data never holds a bare caret (^FH escapes it), so a command is found by its
// caret wherever the pieces of the job are cut.
class ControlledSink : public ZplSink {
 public:
  ControlledSink(ZplSink& sink, const PrinterControl& control);
  void write(std::string_view text, std::size_t labels) override;

 private:
  ZplSink& sink_;
  std::string setup_;
  std::string quantity_;
  bool setupWritten_ = false;
  bool storedFormat_ = false;
  std::string pending_;  // a command cut by the end of a piece: a caret and up to one letter
};

}  // namespace kelm::zpl
