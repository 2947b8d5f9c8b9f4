#include "core/builtin_tables.h"

#include <string>

#include "core/calc_state.h"
#include "core/engine_facts.h"
#include "core/fault.h"

namespace {

// The built-in text is the day-name line, a line end, and the exchange rows.
// Positions run over that whole text; items are separated by commas or line
// ends, and blanks before an item are skipped.
class BuiltInReader {
 public:
  BuiltInReader(std::string_view rows, std::size_t& position) : rows_(rows), pos_(position) {}

  std::string nextItem() {
    while (pos_ < length() && at(pos_) == ' ') ++pos_;
    if (pos_ >= length()) throw Fault("out of built-in items");
    std::string item;
    while (pos_ < length() && at(pos_) != ',' && at(pos_) != '\n') item += at(pos_++);
    if (pos_ < length()) ++pos_;  // the separator
    return item;
  }

  // The digits are read in place: a start reads a thousand numbers.
  Count nextNumber() {
    while (pos_ < length() && at(pos_) == ' ') ++pos_;
    const std::size_t start = pos_;
    Count value = 0;
    for (; pos_ < length() && at(pos_) != ',' && at(pos_) != '\n'; ++pos_) {
      const char c = at(pos_);
      if (c < '0' || c > '9') {
        pos_ = start;
        throw Fault("built-in item is not a number: " + nextItem());
      }
      value = value * 10 + (c - '0');
    }
    if (pos_ == start && pos_ >= length()) throw Fault("out of built-in items");
    if (pos_ < length()) ++pos_;  // the separator
    return value;
  }

 private:
  std::size_t length() const { return kDayNameLine.size() + 1 + rows_.size(); }
  char at(std::size_t i) const {
    if (i < kDayNameLine.size()) return kDayNameLine[i];
    if (i == kDayNameLine.size()) return '\n';
    return rows_[i - kDayNameLine.size() - 1];
  }

  std::string_view rows_;
  std::size_t& pos_;
};

}  // namespace

void loadBuiltInTables(CalcState& state, const EngineFacts& engine) {
  BuiltInReader reader(engine.exchangeRows, state.builtInPosition);
  for (int d = 1; d <= 7; ++d) state.DayName[d] = reader.nextItem();
  for (int r = 1; r <= engine.exchangeRowCount; ++r) {
    for (int c = 1; c <= 4; ++c) state.exchangeTable[r][c] = reader.nextNumber();
  }
}
