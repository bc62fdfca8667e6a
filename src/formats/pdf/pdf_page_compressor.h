// Deflates the content streams of finished pages on a thread of its own while later pages are
// still being written. libharu would deflate every page's content when the document is saved,
// after all other work and on one thread: for a 5,000-cell sheet that was over a third of the
// time.
#pragma once

#include <hpdf.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace kelm {

class PdfPageCompressor {
 public:
  // Pages waiting to be deflated at most: a writer faster than the deflating (a sheet of few
  // cells a page, its rulers the most of each page) waits rather than hold its pages undeflated.
  static constexpr std::size_t kWaitingPages = 16;

  PdfPageCompressor();
  ~PdfPageCompressor();
  PdfPageCompressor(const PdfPageCompressor&) = delete;
  PdfPageCompressor& operator=(const PdfPageCompressor&) = delete;

  // Takes the content the page holds so far to be deflated; nothing may be drawn on the page
  // afterwards. Waits while kWaitingPages wait already. Call from the thread that owns the
  // document. Throws PdfError.
  void submit(HPDF_Page page);
  // Waits for every submitted page and gives each its deflated content, marked FlateDecode, for
  // libharu to write as it is. Throws PdfError, or what deflating threw.
  void install();

 private:
  struct Job {
    HPDF_Page page;
    std::string content;  // as drawn, then deflated
    bool done = false;
    std::exception_ptr error;
  };

  void run(const std::stop_token& stop);

  // Jobs keep their place as more are added: the worker works on one while the owner adds others.
  std::deque<Job> jobs_;
  std::size_t next_ = 0;  // the next job the worker takes
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::jthread worker_;
};

}  // namespace kelm
