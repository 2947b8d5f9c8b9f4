/*
 * Decides row by row what a table hands on and how its rows are split. take() has to see the rows
 * in their order: the first one settles whether there is a header, and under a header checkTotal
 * compares each unlabelled week with the running sums of those before it. A row that cannot be
 * read is still handed on, because the exception caught here is left for the row's own reader to
 * report. A refused header is the exception: it becomes the fault itself and silences the rows
 * after it.
 */
#include "batch/input/table_rows.h"

#include "batch/input/sheet_row.h"
#include "batch/input/sheet_words.h"
#include "batch/input/week_line.h"
#include "batch/text/blanks.h"
#include "batch/text/folded_word.h"
#include "batch/text/quoted_text.h"
#include "core/fault.h"

namespace batch {

namespace {

// A BadWeek here only means that the row may be a header or a delimited row, so its message is
// dropped.
bool isWeekLine(std::string_view line) {
  try {
    return parseLabelledWeekLine(line).has_value();
  } catch (const BadWeek&) {
    return false;
  }
}

}  // namespace

TableRows::TableRows(std::optional<char> separator) {
  if (separator) {
    form_.separator = *separator;
    separatorFound_ = true;
  }
}

TableRows TableRows::readingOn(const SheetForm& form) {
  // Under a header, finding totals needs the sums of the rows above, which a new table starts
  // without.
  if (form.header) throw InternalError("rows under a header read apart from the rows above them");
  TableRows table(form.separator);
  table.form_ = form;
  table.firstRowRead_ = true;
  return table;
}

void TableRows::readFirstRow(std::string_view row) {
  firstRowRead_ = true;
  // A week line leaves the separator open, so take() goes on looking for it in the rows that
  // follow.
  if (isWeekLine(row)) return;
  const std::string_view text = withoutCarriageReturn(row);
  if (!separatorFound_) {
    if (const char separator = mostUsedSeparator(text)) {
      form_.separator = separator;
      separatorFound_ = true;
    }
  }
  if (std::optional<SheetForm> header = headerForm(text, form_.separator)) {
    form_ = *header;
    separatorFound_ = true;
  }
}

bool TableRows::take(InputRecord& record) {
  if (refused_) return false;
  // Such a record does not count as the first row: the next one can still be the header.
  if (!record.fault.empty() || !record.warning.empty()) return true;
  if (isBlankOrComment(record.text)) return false;
  if (!firstRowRead_) {
    try {
      readFirstRow(record.text);
    } catch (const BadWeek& e) {
      refused_ = true;
      record = {record.line, {}, std::string(e.what()) + "; the rows under it are passed over", {}};
      return true;
    }
    if (form_.header) return false;  // the header is no week
  } else if (!separatorFound_) {
    if (const char separator = mostUsedSeparator(withoutCarriageReturn(record.text))) {
      form_.separator = separator;
      separatorFound_ = true;
    }
  }
  return !form_.header || checkTotal(record);
}

bool TableRows::checkTotal(InputRecord& record) {
  // Clears the sums, so that a later total covers only the weeks after this one. The reason is a
  // finished string before the record is replaced, as the label in it may be a view into the
  // record's text.
  const auto total = [&](const std::string& why) {
    sums_ = {};
    weeksSummed_ = weeksAbove_ = 0;
    record = {record.line, {}, {}, "a row of totals (" + why + "), passed over"};
    return true;
  };
  // By its label first: a row of totals whose formulas keep no values is
  // passed over all the same.
  if (form_.labelColumn) {
    try {
      // Splits no further than the label: with the label in column 0, one field is kept and the
      // split stops there.
      splitSheetRow(withoutCarriageReturn(record.text), form_.separator, scratch_.fields,
                    scratch_.text, *form_.labelColumn + 1, *form_.labelColumn + 1);
      if (scratch_.fields.size() > *form_.labelColumn) {
        const std::string_view label = trimmed(scratch_.fields[*form_.labelColumn].text);
        if (!label.empty() && label.size() <= 40 && isTotalWord(foldedWord(label))) {
          return total("labelled " + quotedText(label));
        }
      }
    } catch (const BadWeek&) {
      return true;  // its reader says what is wrong
    }
  }
  std::optional<LabelledWeek> week;
  try {
    week = readWeekRecord(record.text, form_, scratch_);
  } catch (const BadWeek&) {
    return true;  // its reader says what is wrong
  }
  if (!week) return false;                                             // a row of empty cells
  if (!week->label.empty() && isTotalWord(foldedWord(week->label))) {  // a week line's label
    return total("labelled " + quotedText(week->label));
  }
  // A row with a label of its own names a depot, whatever its numbers.
  bool sums = weeksSummed_ >= 2 && week->label.empty();
  bool zero = true;
  for (std::size_t d = 0; d < 7; ++d) {
    sums = sums && sums_[d] == week->week[d];
    zero = zero && week->week[d] == 0;
  }
  if (sums) {
    return total("each day the sum of the " + std::to_string(weeksAbove_) + " weeks above");
  }
  // Added only after the comparison, so a row is never measured against itself. Labelled weeks
  // count in the sums too.
  for (std::size_t d = 0; d < 7; ++d) sums_[d] += week->week[d];
  if (!zero) ++weeksSummed_;
  ++weeksAbove_;
  return true;
}

bool TableRows::isWeekByItself(std::string_view line) {
  const std::string_view text = withoutCarriageReturn(line);
  // An open quote means the field may go on in the next line, so the line is no whole row.
  if (endsInsideQuotes(text, form_.separator, false)) return false;
  try {
    return readWeekRecord(line, form_, scratch_).has_value();
  } catch (const BadWeek&) {
    return false;
  }
}

}  // namespace batch
