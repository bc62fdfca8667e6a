#include "formats/pdf/pdf_page_compressor.h"

#include <hpdf_pages.h>
#include <zlib.h>

#include <vector>

#include "formats/pdf/pdf_error.h"

namespace kelm {

namespace {

// Written into the content stream's dictionary in place of the Filter entry libharu drops for a
// stream it does not deflate itself.
HPDF_STATUS writeFlateFilter(HPDF_Dict, HPDF_Stream stream) {
  return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

std::string deflated(const std::string& content) {
  uLongf size = compressBound(static_cast<uLong>(content.size()));
  std::string out(size, '\0');
  // zlib's default level, as libharu uses, for the same file size.
  const int status = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                               reinterpret_cast<const Bytef*>(content.data()),
                               static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION);
  if (status != Z_OK) throw PdfError("A page's content could not be compressed (out of memory).");
  out.resize(size);
  // Until the document is saved every page keeps its deflated content: only its own size.
  out.shrink_to_fit();
  return out;
}

}  // namespace

PdfPageCompressor::PdfPageCompressor()
    : worker_([this](const std::stop_token& stop) { run(stop); }) {}

PdfPageCompressor::~PdfPageCompressor() {
  worker_.request_stop();
  changed_.notify_all();
}

void PdfPageCompressor::submit(HPDF_Page page) {
  auto* attributes = static_cast<HPDF_PageAttr>(page->attr);
  HPDF_Dict contents = attributes->contents;
  // Only a plain content stream that libharu would deflate, and would not add to when it saves
  // (it closes an open text object or path and restores unbalanced graphics states), is taken
  // over.
  if (contents->filter != HPDF_STREAM_FILTER_FLATE_DECODE || contents->write_fn != nullptr ||
      attributes->gmode != HPDF_GMODE_PAGE_DESCRIPTION || attributes->gstate->prev != nullptr) {
    return;
  }
  std::string content;
  content.reserve(HPDF_Stream_Size(attributes->stream));
  const HPDF_UINT buffers = HPDF_MemStream_GetBufCount(attributes->stream);
  for (HPDF_UINT i = 0; i < buffers; ++i) {
    HPDF_UINT length = 0;
    const HPDF_BYTE* bytes = HPDF_MemStream_GetBufPtr(attributes->stream, i, &length);
    if (bytes == nullptr) throw PdfError("A page's content could not be read back.");
    content.append(reinterpret_cast<const char*>(bytes), length);
  }
  // The drawn content now lives in the job; the stream's memory is given back at once.
  HPDF_MemStream_FreeData(attributes->stream);
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return jobs_.size() - next_ < kWaitingPages; });
    jobs_.push_back(Job{page, std::move(content)});
  }
  changed_.notify_all();
}

void PdfPageCompressor::install() {
  std::unique_lock lock(mutex_);
  for (Job& job : jobs_) {
    changed_.wait(lock, [&] { return job.done; });
    if (job.error) std::rethrow_exception(job.error);
    auto* attributes = static_cast<HPDF_PageAttr>(job.page->attr);
    if (HPDF_Stream_Write(attributes->stream,
                          reinterpret_cast<const HPDF_BYTE*>(job.content.data()),
                          static_cast<HPDF_UINT>(job.content.size())) != HPDF_OK) {
      throw PdfError("The PDF writer could not store a page's content (out of memory).");
    }
    attributes->contents->filter = HPDF_STREAM_FILTER_NONE;
    attributes->contents->write_fn = writeFlateFilter;
    job.content = std::string();
  }
  jobs_.clear();
  next_ = 0;
}

void PdfPageCompressor::run(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, stop, [&] { return next_ < jobs_.size(); });
    if (stop.stop_requested()) return;
    Job& job = jobs_[next_++];
    lock.unlock();
    std::string out;
    std::exception_ptr error;
    try {
      out = deflated(job.content);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    job.content = std::move(out);
    job.error = error;
    job.done = true;
    changed_.notify_all();
  }
}

}  // namespace kelm
