// The two failure kinds of identifier validation. Their messages are shown to the user unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelm {

// The input is not a valid identifier.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& message, std::string source = {},
                       std::optional<std::int64_t> length = std::nullopt)
      : std::runtime_error(message), source_(std::move(source)), length_(length) {}

  const std::string& source() const { return source_; }
  std::optional<std::int64_t> length() const { return length_; }

 private:
  std::string source_;
  std::optional<std::int64_t> length_;
};

// A parameter is out of its range.
class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const std::string& message, std::string name = {},
                         std::optional<std::int64_t> value = std::nullopt)
      : std::invalid_argument(message), name_(std::move(name)), value_(value) {}

  const std::string& name() const { return name_; }
  std::optional<std::int64_t> value() const { return value_; }

 private:
  std::string name_;
  std::optional<std::int64_t> value_;
};

}  // namespace kelm
