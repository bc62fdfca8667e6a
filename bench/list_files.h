// Serial lists the benchmarks make for themselves: a temporary file removed when done.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "models/app_settings.h"

namespace kelm::bench {

class ListFile {
 public:
  // `rows` rows of "serial,lot": a 12-digit serial and a lot of its own (five letters and two
  // digits, so that no two rows' values share a shape).
  static ListFile withOwnLots(std::size_t rows) {
    ListFile file;
    std::ofstream out(file.path_);
    out << "serial,lot\n";
    char line[64];
    for (std::size_t i = 0; i < rows; ++i) {
      char lot[6] = {};
      for (std::size_t n = i, at = 0; at < 5; ++at, n /= 26) lot[4 - at] = static_cast<char>('A' + n % 26);
      std::snprintf(line, sizeof line, "%012zu,%s%02zu\n", 100000000000 + i * 7919, lot, i % 100);
      out << line;
    }
    return file;
  }
  ListFile(ListFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;
  ~ListFile() {
    if (!path_.empty()) std::filesystem::remove(path_);
  }

  const std::filesystem::path& path() const { return path_; }

  // A combined serialized sheet from this list.
  AppSettings comboSerialSettings() const {
    return AppSettings{}.copyWith({.mode = AppMode::comboSerial,
                                   .serialSource = SerialSource::list,
                                   .serialListPath = path_.string()});
  }

 private:
  ListFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelm-list-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::close(fd);
    path_ = pattern;
  }
  std::filesystem::path path_;
};

}  // namespace kelm::bench
