/*
 * Writes a job's printer settings into its ZPL. controlRefusal bounds the values, setupCommands
 * builds the commands the printer keeps, and ControlledSink rewrites the job text as it passes to
 * the wrapped sink. setupWritten_, storedFormat_ and pending_ carry over from one write to the
 * next, so a job's pieces must pass through one ControlledSink in order.
 */
#include "formats/zpl/zpl_control.h"

namespace kelm::zpl {
namespace {

// This is the largest count with eight digits.
constexpr std::int64_t kMaxQuantity = 99'999'999;

// Only thermalTransfer gives T. setupCommands never asks for MediaType::printer.
char mediaTypeLetter(MediaType type) {
  return type == MediaType::thermalTransfer ? 'T' : 'D';
}

// ^MN's Y is gap (web) sensing, M a black mark, N continuous media.
char trackingLetter(MediaTracking tracking) {
  // Gap sensing and every other value not listed give Y. The printer value never reaches here.
  switch (tracking) {
    case MediaTracking::mark:
      return 'M';
    case MediaTracking::continuous:
      return 'N';
    default:
      return 'Y';
  }
}

}  // namespace

PrinterControl PrinterControl::of(const AppSettings& settings) {
  return {settings.darkness, settings.printSpeed, settings.mediaType, settings.mediaTracking,
          settings.labelQuantity};
}

// A control equal to the defaults writes no command and leaves quantity_ empty.
bool PrinterControl::writesAnything() const {
  return *this != PrinterControl{};
}

// Darkness, speed and quantity are checked in that order, and only the first failure is reported.
std::optional<std::string> controlRefusal(const PrinterControl& control) {
  if (control.darkness < -30 || control.darkness > 30) {
    return "printer.darkness is " + std::to_string(control.darkness) +
           "; ZPL's ^MD adjusts the printer's darkness by -30 to 30 (0 leaves it)";
  }
  if (control.speed < 0 || control.speed > 14) {
    return "printer.speed is " + std::to_string(control.speed) +
           "; ZPL's ^PR takes 1 to 14 inches a second (0 leaves the printer's speed)";
  }
  if (control.quantity < 1 || control.quantity > kMaxQuantity) {
    return "printer.quantity is " + std::to_string(control.quantity) +
           "; ZPL's ^PQ prints 1 to 99999999 of each label";
  }
  return std::nullopt;
}

// The commands are written in the order ^MD, ^PR, ^MT, ^MN. Darkness 5, speed 4, thermal transfer
// and gap sensing give "^MD5^PR4^MTT^MNY".
std::string setupCommands(const PrinterControl& control) {
  std::string commands;
  if (control.darkness != 0) commands += "^MD" + std::to_string(control.darkness);
  if (control.speed != 0) commands += "^PR" + std::to_string(control.speed);
  if (control.mediaType != MediaType::printer)
    commands += std::string("^MT") + mediaTypeLetter(control.mediaType);
  if (control.mediaTracking != MediaTracking::printer)
    commands += std::string("^MN") + trackingLetter(control.mediaTracking);
  return commands;
}

// A quantity of 1 leaves quantity_ empty, so no ^PQ is written.
ControlledSink::ControlledSink(ZplSink& sink, const PrinterControl& control)
    : sink_(sink),
      setup_(setupCommands(control)),
      quantity_(control.quantity > 1 ? "^PQ" + std::to_string(control.quantity) : "") {}

void ControlledSink::write(std::string_view text, std::size_t labels) {
  std::string out;
  out.reserve(text.size() + 64);
  // A command cut at the end of the last piece is joined to this one: "…^X" then "Z\n" reads as
  // ^XZ.
  std::string input = std::move(pending_);
  pending_.clear();
  input.append(text);
  std::size_t at = 0;
  while (at < input.size()) {
    const std::size_t caret = input.find('^', at);
    if (caret == std::string::npos) {
      out.append(input, at, std::string::npos);
      break;
    }
    out.append(input, at, caret - at);
    // Fewer than two letters follow the caret, so the name cannot be read yet and is held back.
    if (caret + 3 > input.size()) {  // the command's name is in the next piece
      pending_ = input.substr(caret);
      break;
    }
    const std::string_view name(input.data() + caret + 1, 2);
    // ^PQ goes ahead of ^XZ so it stays inside the label. A label that opened ^DF stores a format
    // rather than printing, and gets none.
    if (name == "XZ" && !storedFormat_) out += quantity_;
    out.append(input, caret, 3);
    // Each ^XA clears the stored-format flag, so every label is judged by its own ^DF. The setup
    // goes only after the first ^XA.
    if (name == "XA") {
      storedFormat_ = false;
      if (!setupWritten_) out += setup_;
      setupWritten_ = true;
    } else if (name == "DF") {
      storedFormat_ = true;
    }
    at = caret + 3;
  }
  sink_.write(out, labels);
}

}  // namespace kelm::zpl
