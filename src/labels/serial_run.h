// A serialized run whose items are made when they are wanted: a run of a million listed serials
// keeps the list, compactly, but the payloads only of the part being written or logged.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "labels/batch.h"
#include "labels/serial_list.h"
#include "models/app_settings.h"

namespace kelm {

// A serial list with what a run's layout needs of it, found once for the file whatever the
// design: for each shape of the rows' values, its first row and the row of its longest serial;
// and the first row of each shape of item (values and serial), in row order. Rows of one shape
// make payloads, codes and captions of one size.
struct ListRows {
  std::shared_ptr<const SerialList> list;
  struct ShapeRows {
    std::size_t first;
    std::size_t longest;
  };
  std::vector<ShapeRows> valueShapeRows;
  std::vector<std::size_t> firstOfShape;

  static ListRows of(SerialList list);
};

// The list `s` names, read, or why it cannot be read (naming the file and the line).
std::variant<ListRows, std::string> readListRows(const AppSettings& s);

// Why the design `s` cannot encode every row of `rows`, naming the line, or none.
std::optional<std::string> listRefusal(const AppSettings& s, const ListRows& rows);

class SerialRun {
 public:
  // The run of a serialized workspace, its list read and checked once, or why it has none (what
  // batchRefusal says, or the encoder's message when the design's data cannot be encoded).
  static std::variant<SerialRun, std::string> of(const AppSettings& settings);
  // The run of a list workspace from its list already read, which listRefusal accepts for
  // `settings`: the file is not read again.
  static std::variant<SerialRun, std::string> of(const AppSettings& settings,
                                                 std::shared_ptr<const ListRows> rows);

  std::size_t size() const { return size_; }
  // The run's symbols, cell and grid, without items.
  const Batch& layout() const { return layout_; }

  // Items [first, last) as a batch laid out as the whole run, so every part's cells are alike.
  // Throws what the data source's encoders throw.
  Batch batch(std::size_t first, std::size_t last) const;

  // The item the run's symbols are sized for: the largest (the first of its size), so every
  // item's code fits its cell and its label.
  std::size_t referenceItem() const { return reference_; }

  // The first item of each set of values a list's rows hold (one lot, one expiry, …), in run
  // order: the items of one set carry the same AIs. {0} for a run of running numbers.
  std::vector<std::size_t> firstOfEachGroup() const;
  // The first item of each set of AIs the rows carry, in run order: rows whose list cells are
  // blank in the same columns carry the same AIs, whatever their values. {0} for a run of running
  // numbers.
  std::vector<std::size_t> firstOfEachAiSet() const;

  using Visitor = std::function<void(std::size_t index, const BatchItem& item)>;
  // Calls visit for items [first, last) in order, each made as it is visited and gone after.
  void forEach(std::size_t first, std::size_t last, const Visitor& visit) const;

 private:
  struct Group;
  class Maker;

  SerialRun() = default;
  static std::variant<SerialRun, std::string> laidOut(const AppSettings& settings,
                                                      std::shared_ptr<const ListRows> rows);
  std::string serialOf(std::size_t index) const;
  std::size_t groupOf(std::size_t index) const;
  AppSettings groupSettings(std::size_t group) const;
  // Why the run cannot be made, naming item `index` (its line in a list).
  std::string itemRefusal(std::size_t index, const std::string& reason) const;

  AppSettings settings_;
  Batch::Run sequence_;
  // A list run's rows; shared, so that copies of a run do not copy a million serials.
  std::shared_ptr<const SerialList> list_;
  std::size_t size_ = 0;
  std::size_t reference_ = 0;
  Batch layout_;
};

}  // namespace kelm
