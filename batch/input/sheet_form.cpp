#include "batch/input/sheet_form.h"

#include <string>
#include <vector>

#include "batch/input/sheet_row.h"
#include "batch/input/week_line.h"
#include "core/fault.h"

namespace batch {

namespace {

// Every name of each day a header may use, in lower case.
constexpr std::array<std::array<std::string_view, 5>, 7> kDayWords = {{
    {"mo", "mon", "monday"},
    {"tu", "tue", "tues", "tuesday"},
    {"we", "wed", "weds", "wednesday"},
    {"th", "thu", "thur", "thurs", "thursday"},
    {"fr", "fri", "friday"},
    {"sa", "sat", "saturday"},
    {"su", "sun", "sunday"},
}};

// The names of a label column, in lower case, the first found first.
constexpr std::array<std::string_view, 3> kLabelWords = {"label", "depot", "name"};

bool sameWord(std::string_view field, std::string_view lower) {
  if (field.size() != lower.size()) return false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

bool isNumber(std::string_view field) {
  if (field.empty()) return false;
  for (const char c : field) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<int> dayNamed(std::string_view field) {
  if (field.size() < 2 || field.size() > 9) return std::nullopt;
  for (int d = 0; d < 7; ++d) {
    for (const std::string_view word : kDayWords[static_cast<std::size_t>(d)]) {
      if (!word.empty() && sameWord(field, word)) return d;
    }
  }
  return std::nullopt;
}

std::optional<SheetForm> headerForm(std::string_view row, char separator) {
  std::vector<SheetField> fields;
  std::string scratch;
  try {
    splitSheetRow(row, separator, fields, scratch, 1 << 20);
  } catch (const BadWeek&) {
    return std::nullopt;  // no header: the row is read as a week, with its message
  }
  SheetForm form;
  form.separator = separator;
  form.header = true;
  std::array<bool, 7> named{};
  bool anyDay = false;
  std::optional<std::size_t> labelNamed;
  std::size_t labelRank = kLabelWords.size();
  for (std::size_t column = 0; column < fields.size(); ++column) {
    const std::string_view text = fields[column].text;
    if (const std::optional<int> day = dayNamed(text)) {
      const auto d = static_cast<std::size_t>(*day);
      if (named[d]) {
        throw BadWeek(std::string("the header names ") + kDayShortNames[d] +
                      " twice: it names each day Mo..Su once");
      }
      named[d] = true;
      anyDay = true;
      form.dayColumn[d] = column;
      continue;
    }
    for (std::size_t rank = 0; rank < labelRank; ++rank) {
      if (sameWord(text, kLabelWords[rank])) {
        labelNamed = column;
        labelRank = rank;
      }
    }
  }
  if (!anyDay) return std::nullopt;
  for (std::size_t d = 0; d < 7; ++d) {
    if (!named[d]) {
      throw BadWeek(std::string("the header has no column ") + kDayShortNames[d] +
                    ": it names each day Mo..Su once");
    }
  }
  if (labelNamed) {
    form.labelColumn = labelNamed;
  } else if (!dayNamed(fields[0].text) && !isNumber(fields[0].text)) {
    form.labelColumn = 0;
  }
  for (const std::size_t column : form.dayColumn) form.columns = std::max(form.columns, column + 1);
  if (form.labelColumn) form.columns = std::max(form.columns, *form.labelColumn + 1);
  return form;
}

}  // namespace batch
