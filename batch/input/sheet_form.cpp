/*
 * Decides whether a file's first row is a header and, if so, which column holds each day and the
 * label. The row is split into fields, each field is folded, and readIn matches the folded words
 * against one language after another. A complete reading in one language gives the form. Without
 * one, a row with few day names is no header, and a row with more is refused with a message built
 * from the best reading.
 */
#include "batch/input/sheet_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "batch/input/sheet_row.h"
#include "batch/input/sheet_words.h"
#include "batch/text/folded_word.h"
#include "batch/text/quoted_text.h"
#include "core/fault.h"

namespace batch {

namespace {

// The fewest day names in one language that make a row a header.
constexpr int kHeaderDays = 4;

// Indexed by day from Monday as 0, like the columns of a Reading. Messages use these English names
// whatever language the header is in.
constexpr std::array<std::string_view, 7> kDayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// True for plain digits only, so an empty field is no number and an empty first header field can
// still become the label's column.
bool isNumber(std::string_view field) {
  if (field.empty()) return false;
  for (const char c : field) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// How a header's fields read in one language.
struct Reading {
  // Holds a column only where `named` is true for that day; a 0 elsewhere means nothing.
  std::array<std::size_t, 7> column{};
  std::array<bool, 7> named{};
  int days = 0;                          // the fields that name a day
  std::optional<int> twice;              // a day named twice, the first found
  std::array<std::size_t, 2> twiceAt{};  // its two columns
  // `days` counts repeated names too, so seven alone would not prove that each day is there;
  // without a repeat it does.
  bool complete() const { return !twice && days == 7; }
};

Reading readIn(std::size_t language, const std::vector<std::string>& folded) {
  Reading reading;
  for (std::size_t column = 0; column < folded.size(); ++column) {
    const std::optional<int> day = dayInLanguage(language, folded[column]);
    if (!day) continue;
    const auto d = static_cast<std::size_t>(*day);
    ++reading.days;
    // The first column of a day is kept, and only the first repeat is recorded, which is enough
    // for the message.
    if (reading.named[d]) {
      if (!reading.twice) {
        reading.twice = *day;
        reading.twiceAt = {reading.column[d], column};
      }
      continue;
    }
    reading.named[d] = true;
    reading.column[d] = column;
  }
  return reading;
}

// What every message about a header ends with: the names it may use.
std::string knownNames() {
  std::string known = "; a header names each day once, in one language: ";
  for (std::size_t l = 0; l < kDayLanguages; ++l) {
    if (l > 0) known += l + 1 == kDayLanguages ? " or " : ", ";
    known += kDayLanguageNames[l].name;
    known += " (";
    known += kDayLanguageNames[l].shortNames;
    known += ')';
  }
  return known + ", in full or short, with or without a dot";
}

// Needs a reading that is not complete: either a day is named twice, which is reported first, or
// at least one day is missing and the list below is not empty.
[[noreturn]] void refuse(const Reading& best, std::size_t language,
                         const std::vector<SheetField>& fields) {
  const std::string in = std::string(kDayLanguageNames[language].name);
  if (best.twice) {
    const auto d = static_cast<std::size_t>(*best.twice);
    throw BadWeek("the header names " + std::string(kDayNames[d]) + " twice (" +
                  quotedText(fields[best.twiceAt[0]].text) + " and " +
                  quotedText(fields[best.twiceAt[1]].text) + " in " + in + ")" + knownNames());
  }
  std::string missing;
  for (std::size_t d = 0; d < 7; ++d) {
    if (best.named[d]) continue;
    if (!missing.empty()) missing += ", ";
    missing += kDayNames[d];
  }
  throw BadWeek("the header names no " + missing + " (read as " + in + ")" + knownNames());
}

}  // namespace

std::optional<SheetForm> headerForm(std::string_view row, char separator) {
  std::vector<SheetField> fields;
  std::string scratch;
  try {
    splitSheetRow(row, separator, fields, scratch, 1 << 20);
  } catch (const BadWeek&) {
    return std::nullopt;  // no header: the row is read as a week, with its message
  }
  // Kept parallel to `fields`: a field over 40 bytes is not folded but still takes its place as an
  // empty word, so that the column numbers agree.
  std::vector<std::string> folded;
  folded.reserve(fields.size());
  for (const SheetField& f : fields)
    folded.push_back(f.text.size() <= 40 ? foldedWord(f.text) : "");

  std::optional<std::size_t> chosen;  // the first language in which the header is complete
  std::size_t best = 0;               // else the one with the most day names
  std::array<Reading, kDayLanguages> readings;
  for (std::size_t l = 0; l < kDayLanguages; ++l) {
    readings[l] = readIn(l, folded);
    // The strict comparison leaves a tie with the language that comes first in the list.
    if (readings[l].days > readings[best].days) best = l;
    if (!readings[l].complete()) continue;
    if (!chosen) {
      chosen = l;
    } else if (readings[l].column != readings[*chosen].column) {
      throw BadWeek("the header names the seven days both in " +
                    std::string(kDayLanguageNames[*chosen].name) + " and in " +
                    std::string(kDayLanguageNames[l].name) + ", in other columns" + knownNames());
    }
  }
  if (!chosen) {
    // Three day names make an ordinary row; four to six are taken for a header with a mistake.
    // Repeats count here, so "Mo;Mo;Mo;Mo" is refused as well. refuse() does not return, so
    // `chosen` is set below.
    if (readings[best].days < kHeaderDays) return std::nullopt;
    refuse(readings[best], best, fields);
  }
  const Reading& reading = readings[*chosen];

  SheetForm form;
  form.separator = separator;
  form.header = true;
  form.dayColumn = reading.column;
  const auto isDay = [&](std::size_t column) {
    return std::find(reading.column.begin(), reading.column.end(), column) != reading.column.end();
  };
  // Lower ranks are better and only those below 4 are taken. The strict comparison keeps the
  // leftmost column among equals.
  int labelRank = 4;
  for (std::size_t column = 0; column < fields.size(); ++column) {
    if (isDay(column)) continue;
    const std::optional<int> rank = labelColumnRank(folded[column]);
    if (rank && *rank < labelRank) {
      form.labelColumn = column;
      labelRank = *rank;
    }
  }
  if (!form.labelColumn && !isDay(0) && !isNumber(fields[0].text)) form.labelColumn = 0;
  // For "depot;Mo;Tu;We;Th;Fr;Sa;Su" the days are in columns 1 to 7 and the label in 0, so a row
  // needs 8 fields. Columns further right do not raise the count.
  for (const std::size_t column : form.dayColumn) form.columns = std::max(form.columns, column + 1);
  if (form.labelColumn) form.columns = std::max(form.columns, *form.labelColumn + 1);
  return form;
}

}  // namespace batch
