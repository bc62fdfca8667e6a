// A PNG's image data: the filtered rows as one zlib stream, chosen by size. Image data that
// fits kWholeImageBytes is held and packed whole by libdeflate at its level 9, within a few
// per cent of zlib's best level and strategy on every label measured and still fast at that
// size. Larger image data is streamed through zlib a row at a time, so memory stays flat: at
// high resolutions rows are long runs that zlib's run-length strategy packs nearly as well.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace kelm {

inline constexpr std::size_t kWholeImageBytes = std::size_t{1} << 20;

class PngDeflate {
 public:
  // `totalBytes` is the size of all filtered rows; `runLength` picks zlib's run-length strategy
  // (else its default) for streamed image data. Throws RenderError when zlib cannot start.
  PngDeflate(std::size_t totalBytes, bool runLength);
  ~PngDeflate();
  PngDeflate(const PngDeflate&) = delete;
  PngDeflate& operator=(const PngDeflate&) = delete;

  // Adds filtered bytes; compressed output so far is appended to `out`, a chunk's worth at a time
  // (empty until a chunk fills when streaming, always while holding the whole image).
  void add(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out);
  // Ends the stream, appending what remains.
  void finish(std::vector<unsigned char>& out);

 private:
  class Stream;
  std::vector<unsigned char> whole_;  // the filtered rows, when packed whole
  std::unique_ptr<Stream> stream_;    // otherwise zlib's state
};

}  // namespace kelm
