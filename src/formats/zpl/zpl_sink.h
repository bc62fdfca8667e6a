// Where ZPL goes as it is made: a file, standard output, a printer's port or queue. A run of a
// million labels is handed over a label at a time, so nothing holds the whole job.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelm::zpl {

class ZplSink {
 public:
  virtual ~ZplSink() = default;
  // The next piece of the job; after it `labels` labels of the job are complete (a stored format
  // sent ahead of a run's labels completes none). Throws what the destination throws; the
  // writer stops there.
  virtual void write(std::string_view text, std::size_t labels) = 0;
};

// Keeps the whole job in memory: for a single label, tests and the window's small runs.
class StringSink : public ZplSink {
 public:
  void write(std::string_view text, std::size_t) override { text_ += text; }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

}  // namespace kelm::zpl
