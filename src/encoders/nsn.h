// NATO Stock Number: 13 digits, shown in the 4-2-3-4 form.
#pragma once

#include <string>
#include <string_view>

namespace kelm {

class Nsn {
 public:
  // Drops white space and "-" anywhere; FormatError unless exactly 13 digits remain.
  explicit Nsn(std::string_view text);

  const std::string& digits() const { return digits_; }
  // Supply classification, digits 1–4.
  std::string nsc() const { return digits_.substr(0, 4); }
  // Codification bureau, digits 5–6.
  std::string ncb() const { return digits_.substr(4, 2); }
  std::string formatted() const;
  std::string toString() const { return formatted(); }

 private:
  std::string digits_;
};

}  // namespace kelm
