/*
 * Decodes a JPEG file to 8-bit gray with libjpeg, turning libjpeg's fatal errors into a
 * VerifyError through setjmp and longjmp, and takes the resolution from the JFIF density.
 */
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <memory>

#include "verify/image_files.h"
#include "verify/verify_error.h"

namespace kelm {
namespace {

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg calls this instead of exiting on a fatal error; the cast works because the manager is
// JpegFailure's first member, so info->err points at the whole struct and its jump buffer.
void onJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

}  // namespace

GrayImage readJpegImage(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw VerifyError("cannot open " + path);
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = onJpegError;
  GrayImage out;
  // Nothing with a destructor lives between setjmp and a longjmp back to it.
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    throw VerifyError(path + " is not a readable JPEG");
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  // Asking for grayscale makes libjpeg convert colour images, so every scanline is one byte per
  // sample and lands straight in a pixel row.
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  // The size check comes after jpeg_start_decompress because the output dimensions are only set
  // there.
  if (static_cast<long long>(info.output_width) * info.output_height > kMaxImageSamples) {
    jpeg_destroy_decompress(&info);
    throw VerifyError(path + " is too large to verify");
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * out.width;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (info.saw_JFIF_marker && info.X_density > 0) {
    // Unit 1 is dots per inch and unit 2 dots per centimetre, so 118 per cm becomes about 300 DPI;
    // unit 0, an aspect ratio only, leaves dpi at 0.
    if (info.density_unit == 1) out.dpi = info.X_density;
    if (info.density_unit == 2) out.dpi = info.X_density * 2.54;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

}  // namespace kelm
