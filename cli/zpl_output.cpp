/*
 * Gathers ZPL pieces in a string and passes them on in writes of at least kBufferBytes, to an
 * AtomicFileWriter for a named file or to the given stream for "-". write() and commit() both
 * check for a stop first; commit() then sends the rest and renames the file or checks the stream.
 * Only the stream path counts labels sent, so an interruption can say how much standard output
 * already holds.
 */
#include "zpl_output.h"

#include "descriptor_output.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

// Pieces are passed on in writes of about this size: a run of short labels is not a system
// call a label.
constexpr std::size_t kBufferBytes = 1 << 16;

}  // namespace

ZplOutput::ZplOutput(const std::string& output, std::ostream& out) : out_(out) {
  if (output != "-") file_.emplace(output);
}

void ZplOutput::write(std::string_view text, std::size_t labels) {
  stopIfAsked();
  buffer_ += text;
  // `labels` is the running total of complete labels, so it is assigned, not added.
  labelsWritten_ = labels;
  if (buffer_.size() >= kBufferBytes) flush();
}

void ZplOutput::stopIfAsked() const {
  if (!stop_.stopped()) return;
  if (file_) throw ExportInterrupted("interrupted; no file was written");
  throw ExportInterrupted("interrupted; standard output holds " +
                          (labelsSent_ == 0 ? std::string("no complete label")
                                            : "the first " + std::to_string(labelsSent_) +
                                                  (labelsSent_ == 1 ? " label" : " labels")));
}

void ZplOutput::flush() {
  if (file_) {
    file_->write(buffer_);
  } else {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (!out_) {
      if (const auto failure = outputFailure(out_)) throw FileWriteError("standard output", *failure);
    }
    labelsSent_ = labelsWritten_;
  }
  buffer_.clear();
}

void ZplOutput::commit() {
  stopIfAsked();
  flush();
  if (file_) {
    file_->commit();
    return;
  }
  if (const auto failure = outputFailure(out_)) throw FileWriteError("standard output", *failure);
}

}  // namespace kelm::cli
