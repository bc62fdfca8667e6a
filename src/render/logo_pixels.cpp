/*
 * Decodes a logo's bytes into packed RGBA. The signature picks a PNG or JPEG decoder, and that
 * decoder checks the declared pixel count against the limit before decoding anything. Every
 * failure comes back as a LogoDecoding with a problem text, not an exception, and each decoder's
 * owning record frees the library state on every return.
 */
#include "render/logo_pixels.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>

#include "render/image_bytes.h"

namespace kelm {

namespace {

LogoDecoding failure(std::string problem) {
  return LogoDecoding{std::nullopt, std::move(problem)};
}

// The limit is shown in whole millions, truncated: both 64'000'000 and 64'500'000 print as 64.
std::string tooLarge(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
  return "declares " + std::to_string(width) + " × " + std::to_string(height) +
         " pixels, more than " + std::to_string(maxPixels / 1'000'000) + " million";
}

// Reads only every fourth byte, the alpha; an empty buffer counts as opaque.
bool allOpaque(const std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

// libpng's simplified reader keeps its messages in the image record instead of printing them.
struct PngRecord {
  png_image image{};
  PngRecord() { image.version = PNG_IMAGE_VERSION; }
  ~PngRecord() { png_image_free(&image); }
  PngRecord(const PngRecord&) = delete;
  PngRecord& operator=(const PngRecord&) = delete;
};

LogoDecoding decodePng(std::string_view bytes, std::int64_t maxPixels) {
  PngRecord record;
  png_image& image = record.image;
  // Reads only the header, so width and height are known before any pixel memory is allocated.
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    return failure(std::string("is not a readable PNG image (") + image.message + ")");
  }
  // The product is taken in 64 bits, where two 32-bit dimensions cannot overflow.
  if (std::int64_t{image.width} * image.height > maxPixels) {
    return failure(tooLarge(image.width, image.height, maxPixels));
  }
  image.format = PNG_FORMAT_RGBA;
  LogoPixels pixels{static_cast<int>(image.width), static_cast<int>(image.height), {}, true};
  // PNG_IMAGE_SIZE sizes the buffer for the RGBA format just set; the row stride of 0 passed below
  // means rows packed with no gap.
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) == 0) {
    return failure(std::string("is not a readable PNG image (") + image.message + ")");
  }
  pixels.opaque = allOpaque(pixels.rgba);
  return LogoDecoding{std::move(pixels), {}};
}

// libjpeg's default error handler prints and exits; this one jumps back with the message.
struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf back{};
  char message[JMSG_LENGTH_MAX] = {};
};

void jumpBack(j_common_ptr info) {
  // Works because manager is JpegErrors' first member, so the pointer libjpeg holds is also the
  // address of the whole record.
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->back, 1);
}

void ignoreWarning(j_common_ptr, int) {}

// Everything the decoder owns lives outside the frame that setjmp returns to.
struct JpegDecoder {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  std::vector<std::uint8_t> row;
  JpegDecoder() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = ignoreWarning;
    // libjpeg requires info.err to be set before jpeg_create_decompress.
    jpeg_create_decompress(&info);
  }
  ~JpegDecoder() { jpeg_destroy_decompress(&info); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;
};

LogoDecoding decodeJpeg(std::string_view bytes, std::int64_t maxPixels) {
  JpegDecoder decoder;
  LogoPixels pixels;
  bool tooMany = false;
  // A libjpeg error after this point, in the header or in a scanline, longjmps here, and the
  // function returns this generic message.
  if (setjmp(decoder.errors.back) != 0) {
    return failure("is not a PNG or JPEG image, or is damaged");
  }
  jpeg_mem_src(&decoder.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&decoder.info, TRUE);
  const std::int64_t width = decoder.info.image_width;
  const std::int64_t height = decoder.info.image_height;
  // Too many pixels: decompression is never started, and the refusal is returned after the branch.
  if (width * height > maxPixels) {
    tooMany = true;
  } else {
    // Requests three components per output pixel, which the copy loop below relies on.
    decoder.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder.info);
    pixels.width = static_cast<int>(decoder.info.output_width);
    pixels.height = static_cast<int>(decoder.info.output_height);
    // Filled with 255 so alpha is opaque and the loop only copies the three colour bytes.
    pixels.rgba.assign(static_cast<std::size_t>(pixels.width) * pixels.height * 4, 255);
    decoder.row.resize(static_cast<std::size_t>(pixels.width) * 3);
    while (decoder.info.output_scanline < decoder.info.output_height) {
      // output_scanline is the row about to be read; jpeg_read_scanlines advances it.
      const auto y = static_cast<std::size_t>(decoder.info.output_scanline);
      JSAMPROW row = decoder.row.data();
      jpeg_read_scanlines(&decoder.info, &row, 1);
      std::uint8_t* out = pixels.rgba.data() + y * pixels.width * 4;
      for (int x = 0; x < pixels.width; ++x) {
        out[x * 4] = decoder.row[x * 3];
        out[x * 4 + 1] = decoder.row[x * 3 + 1];
        out[x * 4 + 2] = decoder.row[x * 3 + 2];
      }
    }
    jpeg_finish_decompress(&decoder.info);
  }
  if (tooMany) return failure(tooLarge(width, height, maxPixels));
  return LogoDecoding{std::move(pixels), {}};
}

}  // namespace

LogoDecoding decodeLogoPixels(std::string_view bytes, std::int64_t maxPixels) {
  const std::optional<ImageFormat> format = sniffImageFormat(bytes);
  if (!format) return failure("is not a PNG or JPEG image, or is damaged");
  return *format == ImageFormat::png ? decodePng(bytes, maxPixels) : decodeJpeg(bytes, maxPixels);
}

}  // namespace kelm
