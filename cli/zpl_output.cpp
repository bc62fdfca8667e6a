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

ZplPrinter::ZplPrinter(const printing::PrintTarget& target, const std::string& title,
                       const std::vector<printing::JobOption>& options)
    : target_(target) {
  if (target.kind == printing::PrintTarget::Kind::rawPort) {
    port_ = std::make_unique<printing::RawConnection>(*printing::parseSocketUri(target.printer));
  } else {
    queue_ = std::make_unique<printing::RawJob>(target.printer, title, options);
  }
}

void ZplPrinter::write(std::string_view text, std::size_t labelsOfCopy) {
  const std::size_t labels = labelBase_ + labelsOfCopy;
  if (port_) {
    port_->send(text);
  } else {
    queue_->write(text);
  }
  sent_ += text.size();
  labelsWritten_ = labels;
  if (pieces_.empty() || pieces_.back().second != labels) {
    pieces_.emplace_back(sent_, labels);
  } else {
    pieces_.back().first = sent_;
  }
  // Only pieces the printer has not yet taken are kept.
  if (port_ && pieces_.size() > 1024) labelsTaken();
}

std::string ZplPrinter::finish() {
  const std::string size = std::to_string(sent_) + " bytes of ZPL";
  if (port_) {
    port_->finish();
    labelsTaken_ = labelsWritten_;
    pieces_.clear();
    return "sent " + size + " to " + quotedText(target_.printer);
  }
  const int job = queue_->finish();
  jobId_ = job;
  labelsTaken_ = labelsWritten_;
  pieces_.clear();
  return "sent " + size + " to CUPS queue " + quotedText(target_.printer) + " as job " +
         std::to_string(job);
}

std::size_t ZplPrinter::labelsAccepted() {
  // A CUPS queue spools what it took; what the printer then prints is the queue's to say.
  const std::uint64_t taken = port_ ? port_->acknowledged() : queue_->sent();
  while (!pieces_.empty() && pieces_.front().first <= taken) {
    labelsTaken_ = pieces_.front().second;
    pieces_.pop_front();
  }
  return labelsTaken_;
}

std::string ZplPrinter::labelsTaken() {
  labelsAccepted();
  if (labelsTaken_ == 0) return "no label reached the printer whole";
  if (labelsTaken_ == 1) return "the first label reached the printer whole";
  return "the first " + std::to_string(labelsTaken_) + " labels reached the printer whole";
}

}  // namespace kelm::cli
