// A serial list: the serials of a production run as the system that allocated them hands them
// over, a UTF-8 CSV file with a header row or a plain list of one serial a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

inline constexpr std::size_t kMaxSerialListItems = 1'000'000;
// A million rows of a serial and a few AI values stay well below this.
inline constexpr std::size_t kMaxSerialListBytes = 256u << 20;

// One row of the list: its serial and the values of the list's other columns, in column order.
struct SerialListItem {
  std::size_t line = 0;  // where the row starts in the file, from 1
  std::string serial;
  std::vector<std::string> values;
  bool operator==(const SerialListItem&) const = default;
};

// The rows, stored compactly: a million rows take a few bytes beyond their serials and values,
// since rows that hold the same values (one lot, one expiry) share one copy of them, and the
// values of every set lie in one block (a list with a lot a row is not a million vectors).
class SerialList {
 public:
  // The AI of each column besides the serial ("10", "17", "11"), in the order of the values.
  std::vector<std::string> ais;

  std::size_t size() const { return lines_.size(); }
  std::string_view serial(std::size_t row) const {
    const std::size_t start = row == 0 ? 0 : ends_[row - 1];
    return std::string_view(serials_).substr(start, ends_[row] - start);
  }
  std::size_t line(std::size_t row) const { return lines_[row]; }
  // Which of the value sets the row holds.
  std::size_t valueSet(std::size_t row) const { return sets_[row]; }
  // How many distinct sets of values the rows hold; they are numbered in order of first
  // appearance.
  std::size_t valueSetCount() const { return setCount_; }
  // Value `column` (of `ais`) of set `set`.
  std::string_view value(std::size_t set, std::size_t column) const {
    const std::size_t at = set * ais.size() + column;
    const std::size_t start = at == 0 ? 0 : valueEnds_[at - 1];
    return std::string_view(values_).substr(start, valueEnds_[at] - start);
  }
  // The values of set `set`, one for each of `ais`.
  std::vector<std::string> values(std::size_t set) const;
  SerialListItem item(std::size_t row) const {
    return {line(row), std::string(serial(row)), values(valueSet(row))};
  }

  // Adds a set of values, one for each of `ais`, that rows can hold; returns its index.
  std::size_t addValueSet(const std::vector<std::string>& values);
  // Adds a row holding value set `set`.
  void add(std::size_t line, std::string_view serial, std::size_t set);
  // Room for `rows` rows, and no room beyond the rows there are.
  void reserve(std::size_t rows);
  void shrinkToFit();

  bool operator==(const SerialList&) const = default;

 private:
  std::string serials_;                // every serial, one after another
  std::vector<std::uint32_t> ends_;    // where each serial ends in serials_
  std::vector<std::uint32_t> lines_;
  std::vector<std::uint32_t> sets_;
  std::string values_;                  // every set's values, one after another
  std::vector<std::uint32_t> valueEnds_;  // where each value ends in values_, ais.size() a set
  std::size_t setCount_ = 0;
};

// The list is unusable; what() names the line, and the column where one is at fault.
class SerialListError : public std::runtime_error {
 public:
  SerialListError(std::size_t line, std::size_t column, const std::string& message);
  // `namesFile`: the message names the list's file already.
  explicit SerialListError(const std::string& message, bool namesFile = false)
      : std::runtime_error(message), line_(0), column_(0), namesFile_(namesFile) {}
  bool namesFile() const { return namesFile_; }
  std::size_t line() const { return line_; }      // 0 when no line is at fault
  std::size_t column() const { return column_; }  // 0 when no column is at fault

 private:
  std::size_t line_;
  std::size_t column_;
  bool namesFile_ = false;
};

// The list in `bytes`. A leading BOM, CRLF line ends and quoted fields ("a,b", "say ""hi""") are
// read; blank lines are passed over. The first row is a header when it names the columns:
// `serial` (or 21), `lot` (or 10), `expiry` (or 17) and further AIs by number, one of them the
// serial; a single column only as `serial`. Otherwise every row is one serial. Throws
// SerialListError for malformed UTF-8, a row whose field count differs from the header's, an
// unterminated quote, a serial GS1 AI (21) does not allow, a serial that repeats an earlier one
// (both lines named), no rows, or more than kMaxSerialListItems rows.
SerialList parseSerialList(std::string_view bytes);

// parseSerialList of the regular file at `path`; anything else (missing, a directory, a FIFO, over
// kMaxSerialListBytes) is refused with SerialListError naming the reason.
SerialList readSerialList(const std::filesystem::path& path);

}  // namespace kelm
