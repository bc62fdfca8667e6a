// What kind of image a logo file holds, told from its first bytes rather than its name.
#pragma once

#include <optional>
#include <string_view>

namespace kelm {

enum class ImageFormat { png, jpeg };

// PNG or JPEG by signature; none for anything else.
std::optional<ImageFormat> sniffImageFormat(std::string_view bytes);

// "image/png" or "image/jpeg".
std::string_view mediaType(ImageFormat format);

}  // namespace kelm
