#include "labels/serial_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "encoders/gs1_serial.h"
#include "models/errors.h"
#include "models/message_text.h"
#include "models/utf.h"

namespace kelm {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string lineText(std::size_t line, std::size_t column) {
  std::string text = "line " + std::to_string(line);
  if (column > 0) text += ", column " + std::to_string(column);
  return text;
}

// The line of the first malformed UTF-8 sequence, found only once the whole text is known bad.
std::size_t firstMalformedLine(std::string_view bytes) {
  std::size_t line = 1;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (!utf::isValid(bytes.substr(0, end))) return line;
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
    ++line;
  }
  return line;
}

struct Record {
  std::size_t line = 0;
  std::vector<std::string> fields;
  bool blank() const { return fields.size() == 1 && fields.front().empty(); }
};

// Reads CSV records one at a time: comma-separated fields, a field in double quotes may hold
// commas, line breaks and doubled quotes; elsewhere a quote is an ordinary character.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {}

  bool next(Record& record) {
    if (pos_ >= text_.size()) return false;
    record.line = line_;
    record.fields.clear();
    for (;;) {
      record.fields.push_back(field(record.fields.size() + 1));
      if (pos_ >= text_.size()) return true;
      const char c = text_[pos_];
      if (c == ',') {
        ++pos_;
        continue;
      }
      // The field ended at a line end.
      pos_ += c == '\r' ? 2 : 1;
      ++line_;
      return true;
    }
  }

 private:
  bool atLineEnd() const {
    return text_[pos_] == '\n' ||
           (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n');
  }

  std::string field(std::size_t column) {
    if (pos_ < text_.size() && text_[pos_] == '"') return quoted(column);
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string quoted(std::size_t column) {
    const std::size_t startLine = line_;
    std::string value;
    ++pos_;
    for (;;) {
      const std::size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {
        throw SerialListError(startLine, column, "the quoted field is never closed");
      }
      const std::string_view part = text_.substr(pos_, quote - pos_);
      line_ += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
      value.append(part);
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        value.push_back('"');
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) {
        throw SerialListError(line_, column, "text follows the closing quotation mark");
      }
      return value;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The AI a header field names, or none when it names no column.
std::optional<std::string> columnAi(std::string_view name) {
  const std::string word = lowered(name);
  if (word == "serial") return "21";
  if (word == "lot") return "10";
  if (word == "expiry") return "17";
  const bool number = name.size() >= 2 && name.size() <= 4 &&
                      std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
  return number ? std::optional(std::string(name)) : std::nullopt;
}

// The header's AIs, the serial's among them, or none when the first row is not a header.
std::optional<std::vector<std::string>> headerAis(const Record& first) {
  if (first.fields.size() == 1) {
    if (lowered(first.fields.front()) != "serial") return std::nullopt;
    return std::vector<std::string>{"21"};
  }
  std::vector<std::string> ais;
  std::size_t named = 0;
  for (const std::string& field : first.fields) {
    const std::optional<std::string> ai = columnAi(field);
    named += ai ? 1 : 0;
    ais.push_back(ai.value_or(""));
  }
  if (named == 0) return std::nullopt;
  for (std::size_t i = 0; i < ais.size(); ++i) {
    if (ais[i].empty()) {
      throw SerialListError(first.line, i + 1,
                            "the header names no column " + quotedExcerpt(first.fields[i]) +
                                "; columns are serial, lot, expiry or an AI by number");
    }
    const auto earlier = std::find(ais.begin(), ais.begin() + static_cast<std::ptrdiff_t>(i), ais[i]);
    if (earlier != ais.begin() + static_cast<std::ptrdiff_t>(i)) {
      throw SerialListError(first.line, i + 1,
                            "AI (" + ais[i] + ") has a column already, column " +
                                std::to_string(earlier - ais.begin() + 1));
    }
  }
  if (std::find(ais.begin(), ais.end(), "21") == ais.end()) {
    throw SerialListError(first.line, 0, "the header names no serial column (serial or 21)");
  }
  return ais;
}

// A header whose columns are separated by ';' or a tab is one field to a comma reader, and every
// row one serial holding the separator: refused, naming the separator.
void refuseOtherSeparators(const Record& first) {
  if (first.fields.size() != 1) return;
  const std::string& text = first.fields.front();
  for (const char separator : {';', '\t'}) {
    if (text.find(separator) == std::string::npos) continue;
    bool namesColumn = false;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find(separator, start);
      const std::string_view part =
          std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
      const std::string word = lowered(part);
      namesColumn = namesColumn || word == "serial" || word == "lot" || word == "expiry" ||
                    part == "21";
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (!namesColumn) continue;
    throw SerialListError(first.line, 0,
                          std::string("the header separates its columns with ") +
                              (separator == ';' ? "semicolons" : "tabs") +
                              "; a serial list separates them with commas");
  }
}

// The value sets of a list being read, found by their values: open addressing over set numbers.
class ValueSetTable {
 public:
  explicit ValueSetTable(SerialList& list) : list_(list), slots_(1024, kEmpty) {}

  // The number of the set holding `values`, added to the list when it is new.
  std::size_t setOf(const std::vector<std::string>& values) {
    if (2 * (list_.valueSetCount() + 1) > slots_.size()) grow();
    const std::size_t hash = hashOf([&](std::size_t i) { return std::string_view(values[i]); });
    for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == kEmpty) {
        const std::size_t set = list_.addValueSet(values);
        slots_[at] = static_cast<std::uint32_t>(set);
        return set;
      }
      if (holds(slots_[at], values)) return slots_[at];
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  template <class Value>
  std::size_t hashOf(Value value) const {
    std::size_t hash = 0;
    for (std::size_t i = 0; i < list_.ais.size(); ++i)
      hash = hash * 1000003u ^ std::hash<std::string_view>()(value(i));
    return hash;
  }

  bool holds(std::size_t set, const std::vector<std::string>& values) const {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (list_.value(set, i) != values[i]) return false;
    }
    return true;
  }

  void grow() {
    std::vector<std::uint32_t> larger(2 * slots_.size(), kEmpty);
    for (std::size_t set = 0; set < list_.valueSetCount(); ++set) {
      std::size_t at = hashOf([&](std::size_t i) { return list_.value(set, i); }) &
                       (larger.size() - 1);
      while (larger[at] != kEmpty) at = (at + 1) & (larger.size() - 1);
      larger[at] = static_cast<std::uint32_t>(set);
    }
    slots_ = std::move(larger);
  }

  SerialList& list_;
  std::vector<std::uint32_t> slots_;
};

struct Repeat {
  std::size_t earlier = 0;
  std::size_t later = 0;
};

// The first row whose serial an earlier row holds, with that row. The table holds row numbers
// only (4 bytes a slot), so checking a million serials costs a few megabytes.
std::optional<Repeat> firstRepeat(const SerialList& list) {
  constexpr std::uint32_t kEmpty = UINT32_MAX;
  std::size_t capacity = 16;
  while (capacity < 2 * list.size()) capacity *= 2;
  std::vector<std::uint32_t> slots(capacity, kEmpty);
  const std::hash<std::string_view> hash;
  for (std::size_t row = 0; row < list.size(); ++row) {
    const std::string_view serial = list.serial(row);
    for (std::size_t at = hash(serial) & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
      if (slots[at] == kEmpty) {
        slots[at] = static_cast<std::uint32_t>(row);
        break;
      }
      if (list.serial(slots[at]) == serial) return Repeat{slots[at], row};
    }
  }
  return std::nullopt;
}

}  // namespace

std::size_t SerialList::addValueSet(const std::vector<std::string>& values) {
  for (const std::string& value : values) {
    values_ += value;
    valueEnds_.push_back(static_cast<std::uint32_t>(values_.size()));
  }
  return setCount_++;
}

std::vector<std::string> SerialList::values(std::size_t set) const {
  std::vector<std::string> out;
  out.reserve(ais.size());
  for (std::size_t i = 0; i < ais.size(); ++i) out.emplace_back(value(set, i));
  return out;
}

void SerialList::add(std::size_t line, std::string_view serial, std::size_t set) {
  serials_.append(serial);
  ends_.push_back(static_cast<std::uint32_t>(serials_.size()));
  lines_.push_back(static_cast<std::uint32_t>(line));
  sets_.push_back(static_cast<std::uint32_t>(set));
}

void SerialList::reserve(std::size_t rows) {
  ends_.reserve(rows);
  lines_.reserve(rows);
  sets_.reserve(rows);
}

void SerialList::shrinkToFit() {
  serials_.shrink_to_fit();
  ends_.shrink_to_fit();
  lines_.shrink_to_fit();
  sets_.shrink_to_fit();
  values_.shrink_to_fit();
  valueEnds_.shrink_to_fit();
}

SerialListError::SerialListError(std::size_t line, std::size_t column, const std::string& message)
    : std::runtime_error(lineText(line, column) + ": " + message), line_(line), column_(column) {}

namespace {

// The rows of the list, each checked on its own; the serials are not yet checked for repeats.
// `serialColumn` is set to the serial's column, from 0.
SerialList parseRows(std::string_view bytes, std::size_t& serialColumn) {
  // Rows are numbered in 32 bits; a list that could pass them is refused as readSerialList does.
  if (bytes.size() > kMaxSerialListBytes) throw SerialListError("the list is larger than 256 MiB");
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  if (!utf::isValid(bytes)) {
    throw SerialListError(firstMalformedLine(bytes), 0, "the text is not valid UTF-8");
  }
  RecordReader reader(bytes);
  Record record;
  bool found = false;
  while ((found = reader.next(record)) && record.blank()) {
  }
  if (!found) throw SerialListError("the list holds no serials");

  SerialList list;
  serialColumn = 0;
  refuseOtherSeparators(record);
  const std::optional<std::vector<std::string>> header = headerAis(record);
  if (header) {
    serialColumn = static_cast<std::size_t>(
        std::find(header->begin(), header->end(), "21") - header->begin());
    for (std::size_t i = 0; i < header->size(); ++i) {
      if (i != serialColumn) list.ais.push_back((*header)[i]);
    }
  }
  const std::size_t columns = header ? header->size() : 1;
  // Rows often hold few distinct sets of values (one lot, one expiry): each is kept once. The
  // table holds set numbers only, so a list with a lot a row costs no more than its sets.
  ValueSetTable sets(list);
  const std::size_t rowsAtMost =
      std::min<std::size_t>(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')),
                            kMaxSerialListItems) + 1;
  list.reserve(rowsAtMost);
  std::vector<std::string> values;
  const auto take = [&](Record& row) {
    if (row.fields.size() != columns) {
      throw SerialListError(
          row.line, 0,
          "the row has " + std::to_string(row.fields.size()) + " fields, not " +
              std::to_string(columns) +
              (header ? " as the header names"
                      : "; a list without a header holds one serial a line (quote a serial "
                        "that holds a comma)"));
    }
    if (list.size() == kMaxSerialListItems) {
      throw SerialListError(row.line, 0,
                            "the list holds more than 1,000,000 serials, the most a run takes");
    }
    const std::string& serial = row.fields[serialColumn];
    try {
      checkGs1Serial(serial);
    } catch (const FormatError& e) {
      // Until a header or a row has been read the file may be no list at all (a project can
      // name any file): nothing of it is quoted then.
      if (!header && list.size() == 0) {
        throw SerialListError(row.line, serialColumn + 1,
                              "the first row holds no serial: " + std::string(e.what()));
      }
      throw SerialListError(row.line, serialColumn + 1,
                            quotedExcerpt(serial) + ": " + std::string(e.what()));
    }
    values.clear();
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
      if (i != serialColumn) values.push_back(std::move(row.fields[i]));
    }
    list.add(row.line, serial, sets.setOf(values));
  };
  if (!header) take(record);
  while (reader.next(record)) {
    if (!record.blank()) take(record);
  }
  if (list.size() == 0) throw SerialListError("the list holds a header but no serials");
  list.shrinkToFit();
  return list;
}

void refuseRepeats(const SerialList& list, std::size_t serialColumn) {
  if (const auto repeat = firstRepeat(list)) {
    throw SerialListError(list.line(repeat->later), serialColumn + 1,
                          "the serial " + quotedExcerpt(std::string(list.serial(repeat->later))) +
                              " repeats line " + std::to_string(list.line(repeat->earlier)));
  }
}

}  // namespace

SerialList parseSerialList(std::string_view bytes) {
  std::size_t serialColumn = 0;
  SerialList list = parseRows(bytes, serialColumn);
  refuseRepeats(list, serialColumn);
  return list;
}

SerialList readSerialList(const std::filesystem::path& path) {
  const auto refuse = [&](const std::string& reason) -> SerialListError {
    return SerialListError("cannot read the serial list " + quotedPath(path.string()) + ": " +
                               reason,
                           true);
  };
  // Non-blocking, so a FIFO is refused at once instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw refuse(std::strerror(errno));
  std::string bytes;
  std::string failure;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    failure = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    failure = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
  } else if (static_cast<std::uint64_t>(info.st_size) > kMaxSerialListBytes) {
    failure = "it is larger than 256 MiB";
  } else {
    // Read to its end, not to its stated size: files such as those under /proc state none.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
      if (done == bytes.size()) {
        if (bytes.size() > kMaxSerialListBytes) {
          failure = "it is larger than 256 MiB";
          break;
        }
        bytes.resize(std::min<std::size_t>(2 * bytes.size() + 4096, kMaxSerialListBytes + 1));
      }
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) {
        failure = "it gives no data without waiting";
        break;
      }
      if (got < 0) {
        failure = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (!failure.empty()) throw refuse(failure);
  // The file's text is let go before the serials are checked for repeats.
  std::size_t serialColumn = 0;
  SerialList list;
  try {
    list = parseRows(bytes, serialColumn);
  } catch (const SerialListError& e) {
    // A fault of the whole file (empty, too large) names no line, so it names the file.
    if (e.line() == 0) throw refuse(e.what());
    throw;
  }
  bytes = std::string();
  refuseRepeats(list, serialColumn);
  return list;
}

}  // namespace kelm
