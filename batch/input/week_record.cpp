#include "batch/input/week_record.h"

#include <cstdint>

#include "batch/text/blanks.h"
#include "batch/text/quoted_text.h"
#include "core/fault.h"

namespace batch {

namespace {

// The fields a row without a header keeps; a row of more is no week anyway,
// unless the rest are empty.
constexpr std::size_t kKeptFields = 64;

bool isWholeNumber(std::string_view text) {
  std::size_t i = text.size() > 1 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// A field quoted or not: "" is as empty as nothing, as a spreadsheet
// exports a blank cell either way.
bool allEmpty(const std::vector<SheetField>& fields) {
  for (const SheetField& f : fields) {
    if (!f.text.empty()) return false;
  }
  return true;
}

Count dayField(int day, const SheetField& field) {
  const std::string_view text = field.text;
  if (!text.empty() && text.size() <= 4) {  // the common count: plain digits, within the range
    Count v = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
    if (i == text.size()) return v;
  }
  if (text.empty()) throw BadWeek(std::string(kDayShortNames[day]) + " is empty");
  return dayCount(day, text);
}

std::string fieldCount(std::size_t fields) {
  return "found " + std::to_string(fields) + (fields == 1 ? " field" : " fields");
}

// A row of a file without a header: seven counts, after a label when the
// first field is no whole number.
std::optional<LabelledWeek> delimitedWeek(std::string_view row, char separator,
                                          RowScratch& scratch) {
  const SheetRowSize size =
      splitSheetRow(row, separator, scratch.fields, scratch.text, kKeptFields);
  const std::vector<SheetField>& fields = scratch.fields;
  std::size_t n = size.fields;
  while (n > 0 && n <= fields.size() && fields[n - 1].text.empty()) --n;
  if (n == 0) return std::nullopt;
  const bool labelled = !isWholeNumber(fields[0].text) && !hasThousandsSeparators(fields[0].text);
  const std::size_t days = n - (labelled ? 1 : 0);
  if (days != 7) {
    std::string why = fieldCount(n) + (labelled ? ", expected a label and 7 days (Mo to Su)"
                                                : ", expected 7 days (Mo to Su)");
    if (labelled && n > 8 && !isWholeNumber(fields[1].text)) {
      why += "; a label that holds the separator is quoted";
    } else if (!labelled) {
      for (std::size_t i = 1; i < n && i < fields.size(); ++i) {
        if (!fields[i].text.empty() && !isWholeNumber(fields[i].text)) {
          why += std::string("; ") + kLabelForms;
          break;
        }
      }
    }
    throw BadWeek(why);
  }
  LabelledWeek week;
  const std::size_t first = labelled ? 1 : 0;
  for (int d = 0; d < 7; ++d)
    week.week[d] = dayField(d, fields[first + static_cast<std::size_t>(d)]);
  if (labelled) {
    week.label = withoutFormulaGuard(trimmed(fields[0].text));
    checkLabel(week.label);
  }
  return week;
}

// A row of a file with a header: the counts and the label from the columns
// the header names.
std::optional<LabelledWeek> headedWeek(std::string_view row, const SheetForm& form,
                                       RowScratch& scratch) {
  const SheetRowSize size =
      splitSheetRow(row, form.separator, scratch.fields, scratch.text, form.columns, form.columns);
  const std::vector<SheetField>& fields = scratch.fields;
  if (size.fields < form.columns) {
    if (allEmpty(fields)) return std::nullopt;
    throw BadWeek(fieldCount(size.fields) + ", expected at least " + std::to_string(form.columns) +
                  " as in the header");
  }
  LabelledWeek week;
  for (int d = 0; d < 7; ++d) {
    const SheetField& field = fields[form.dayColumn[static_cast<std::size_t>(d)]];
    if (field.text.empty() && allEmpty(fields)) return std::nullopt;
    week.week[d] = dayField(d, field);
  }
  if (form.labelColumn) {
    week.label = withoutFormulaGuard(trimmed(fields[*form.labelColumn].text));
    checkLabel(week.label);
  }
  return week;
}

// Whether a row that is neither a week line nor a delimited week is meant
// as a delimited row, so that its message is the delimited one: it holds the
// separator, and the separator is ';', or a field is quoted or holds no number.
bool meantDelimited(std::string_view row, char separator, RowScratch& scratch) {
  try {
    const SheetRowSize size =
        splitSheetRow(row, separator, scratch.fields, scratch.text, kKeptFields);
    if (size.fields < 2) return false;
    if (separator == ';') return true;
    for (const SheetField& f : scratch.fields) {
      if (f.quoted || (!f.text.empty() && !isWholeNumber(f.text))) return true;
    }
    return false;
  } catch (const BadWeek&) {
    return true;  // a fault of its quotes
  }
}

// False for a line that the week-line reader surely refuses: after its
// first colon (or in the whole line) a character that no week line has.
// Such a line goes to the delimited reading at once, without the cost of
// the refusal.
bool mayBeWeekLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  const std::string_view days = colon == std::string_view::npos ? line : line.substr(colon + 1);
  for (const char c : days) {  // a byte at a time: the line is short, the set is not
    if (!((c >= '0' && c <= '9') || c == ',' || c == ' ' || c == '\t' || c == '+' || c == '-' ||
          c == '\r')) {
      return false;
    }
  }
  return true;
}

// The week of a record, or its BadWeek, before the separator is named.
std::optional<LabelledWeek> weekOf(std::string_view record, const SheetForm& form,
                                   RowScratch& scratch) {
  if (form.header) {
    try {
      return headedWeek(withoutCarriageReturn(record), form, scratch);
    } catch (const BadWeek&) {
      std::optional<LabelledWeek> line;
      try {
        line = parseLabelledWeekLine(record);
      } catch (const BadWeek&) {
      }
      if (line) return line;
      throw;
    }
  }
  if (mayBeWeekLine(record)) {
    try {
      return parseLabelledWeekLine(record);
    } catch (const BadWeek&) {
    }
  }
  const std::string_view row = withoutCarriageReturn(record);
  try {
    return delimitedWeek(row, form.separator, scratch);
  } catch (const BadWeek&) {
    if (meantDelimited(row, form.separator, scratch)) throw;
  }
  return parseLabelledWeekLine(record);  // refused: its message says why
}

}  // namespace

std::optional<LabelledWeek> readWeekRecord(std::string_view record, const SheetForm& form,
                                           RowScratch& scratch) {
  // The common line first: without a header it is read as a week line, as
  // weekOf reads it, and it is neither blank nor a comment.
  if (LabelledWeek plain; !form.header && plainWeekLine(record, plain.week)) return plain;
  if (isBlankOrComment(record)) return std::nullopt;
  try {
    return weekOf(record, form, scratch);
  } catch (const BadWeek& e) {
    // Where a label may stand, said with the separator of a file that is
    // not apart at commas: a row apart at commas in a file of semicolons
    // has its label in the first column, but not of this file's rows.
    const std::string_view what = e.what();
    if (form.separator == ',' || !what.ends_with(kLabelForms)) throw;
    throw BadWeek(std::string(what) + (form.separator == ';'
                                           ? ", apart by \";\" as this file's rows are"
                                           : ", apart by tabs as this file's rows are"));
  }
}

}  // namespace batch
