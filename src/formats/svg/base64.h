// Base64 (RFC 4648, with padding) for the images an SVG document embeds as data URLs.
#pragma once

#include <string>
#include <string_view>

namespace kelm {

std::string base64(std::string_view bytes);

}  // namespace kelm
