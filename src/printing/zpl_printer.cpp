#include "printing/zpl_printer.h"

#include "models/message_text.h"

namespace kelm::printing {
namespace {

std::string quotedText(const std::string& text) {
  return "'" + excerpt(text) + "'";
}

}  // namespace

ZplPrinter::ZplPrinter(const PrintTarget& target, const std::string& title,
                       const std::vector<JobOption>& options)
    : target_(target) {
  if (target.kind == PrintTarget::Kind::rawPort) {
    port_ = std::make_unique<RawConnection>(*parseSocketUri(target.printer));
  } else {
    queue_ = std::make_unique<RawJob>(target.printer, title, options);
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

}  // namespace kelm::printing
