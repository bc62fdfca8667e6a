#include "formats/png/png_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <limits>
#include <string>

#include "render/render_error.h"

namespace kelm {

namespace {

// libdeflate's strongest level that stays fast: 10 to 12 add a few per cent at several times
// the time.
constexpr int kWholeImageLevel = 9;
// A streamed colour image (a colour logo at a high resolution) at zlib's level 8: within 10 % of
// level 9 on the labels measured where the default level 6 was 20 % over, in a little more time.
// The run-length strategy finds the same matches at every level.
constexpr int kStreamLevel = 8;
// zlib's output is taken a buffer at a time; the first buffer's worth holds a typical label.
constexpr std::size_t kStreamBufferBytes = 1 << 20;

[[noreturn]] void fail(const std::string& why) {
  throw RenderError("PNG encoding failed: " + why);
}

}  // namespace

class PngDeflate::Stream {
 public:
  explicit Stream(bool runLength) : buffer_(kStreamBufferBytes) {
    if (deflateInit2(&z_, kStreamLevel, Z_DEFLATED, 15, 8,
                     runLength ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK) {
      fail("could not start zlib");
    }
  }
  ~Stream() { deflateEnd(&z_); }

  void run(const unsigned char* bytes, std::size_t size, int flush,
           std::vector<unsigned char>& out) {
    z_.next_in = const_cast<unsigned char*>(bytes);  // zlib's API is not const-correct
    z_.avail_in = static_cast<uInt>(size);
    for (;;) {
      z_.next_out = buffer_.data();
      z_.avail_out = static_cast<uInt>(buffer_.size());
      const int status = deflate(&z_, flush);
      if (status == Z_STREAM_ERROR) fail("zlib failed");
      const std::size_t produced = buffer_.size() - z_.avail_out;
      out.insert(out.end(), buffer_.data(), buffer_.data() + produced);
      if (flush == Z_FINISH ? status == Z_STREAM_END : z_.avail_out != 0) break;
    }
  }

 private:
  z_stream z_{};
  std::vector<unsigned char> buffer_;
};

PngDeflate::PngDeflate(std::size_t totalBytes, bool runLength) {
  if (totalBytes <= kWholeImageBytes) {
    whole_.reserve(totalBytes);
  } else {
    stream_ = std::make_unique<Stream>(runLength);
  }
}

PngDeflate::~PngDeflate() = default;

void PngDeflate::add(const unsigned char* bytes, std::size_t size,
                     std::vector<unsigned char>& out) {
  if (stream_) {
    stream_->run(bytes, size, Z_NO_FLUSH, out);
  } else {
    whole_.insert(whole_.end(), bytes, bytes + size);
  }
}

void PngDeflate::finish(std::vector<unsigned char>& out) {
  if (stream_) {
    stream_->run(nullptr, 0, Z_FINISH, out);
    return;
  }
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(kWholeImageLevel);
  if (compressor == nullptr) fail("out of memory while compressing the image");
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor, whole_.size());
  const std::size_t start = out.size();
  try {
    out.resize(start + bound);
  } catch (...) {
    libdeflate_free_compressor(compressor);
    throw;
  }
  const std::size_t written =
      libdeflate_zlib_compress(compressor, whole_.data(), whole_.size(), out.data() + start, bound);
  libdeflate_free_compressor(compressor);
  if (written == 0) fail("libdeflate failed");
  out.resize(start + written);
}

}  // namespace kelm
