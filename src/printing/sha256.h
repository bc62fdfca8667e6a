// SHA-256 of a file, for the job log: which design a job printed, byte for byte. Written here
// rather than linked from a crypto library that every start of kelm would then load.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelm::printing {

// The digest of `bytes` as 64 lowercase hex digits.
std::string sha256Hex(std::string_view bytes);

// The digest of the file's bytes, or none when it cannot be read.
std::optional<std::string> fileSha256(const std::filesystem::path& path);

}  // namespace kelm::printing
