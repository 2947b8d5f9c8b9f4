/*
 * Turns a line of text into seven day counts, with an optional label before a colon.
 * parseLabelledWeekLine first tries plainWeekLine, one pass that answers false without a reason;
 * the lines it turns down go on to weekOfLine, which splits them into items and throws a BadWeek
 * that says what is wrong. Both must agree on separators and range, since a line the first accepts
 * never reaches the second. Labels pass checkLabel before the numbers after them are read.
 */
#include "batch/input/week_line.h"

#include "batch/text/blanks.h"
#include "batch/text/quoted_text.h"
#include "batch/text/utf8.h"

namespace batch {

namespace {

// A whole number: an optional sign and at least one digit. Values beyond the
// day range are held as kDayRunsMax + 1 (or -1) so that no digit string overflows.
bool wholeNumber(std::string_view item, Count& value) {
  std::size_t i = 0;
  bool negative = false;
  // The item must not be empty, as its first character is read unchecked.
  if (item[0] == '+' || item[0] == '-') {
    negative = item[0] == '-';
    i = 1;
  }
  if (i == item.size()) return false;
  Count v = 0;
  for (; i < item.size(); ++i) {
    const char c = item[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // With a maximum of 9999, "123456" is held at 10000 from its fifth digit on, and still counts
    // as a whole number, out of range.
    if (v > kDayRunsMax) v = kDayRunsMax + 1;
  }
  value = negative ? -v : v;
  return true;
}

// Throws the message that shows the line with its colon when it is a
// label and seven numbers without the colon between them: "North depot 6 6
// 6 6 6 6 6". Returns for any other line.
void refuseLabelWithoutColon(std::string_view line) {
  line = withoutCarriageReturn(line);
  std::size_t end = line.size();
  const auto isGap = [](char c) { return isBlank(c) || c == ','; };
  // In "North depot 6 6 6 6 6 6 6" this steps back over the seven numbers and leaves `end` just
  // after "North depot ". Fewer than seven, or an item that is no number, means another kind of
  // mistake, left to the caller's message.
  for (int k = 0; k < 7; ++k) {  // the last seven items, from the end
    while (end > 0 && isGap(line[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !isGap(line[start - 1])) --start;
    Count v = 0;
    if (start == end || !wholeNumber(line.substr(start, end - start), v)) return;
    end = start;
  }
  const std::string_view days = trimmed(line.substr(end));
  std::string_view label = line.substr(0, end);
  const std::size_t labelEnd = label.find_last_not_of(" \t");
  if (labelEnd == std::string_view::npos || labelEnd + 1 == label.size()) return;
  label = trimmed(label.substr(0, labelEnd + 1));  // apart from the days by blanks, not a comma
  if (label.back() == ',') return;
  const std::size_t firstGap = label.find_first_of(" \t,");
  Count v = 0;
  // A line that starts with a number is more likely a week with too many items than a label.
  if (label.empty() || wholeNumber(label.substr(0, firstGap), v)) return;
  throw BadWeek(quotedText(label) + " is no number: a label ends with a colon, as in " +
                quotedText(std::string(label) + ": " + std::string(days), 60));
}

}  // namespace

bool hasThousandsSeparators(std::string_view item) {
  std::size_t group = 0, groups = 0;
  for (std::size_t i = 0; i < item.size(); ++i) {
    const char c = item[i];
    if (c >= '0' && c <= '9') {
      ++group;
    } else if (c == ',' || c == '.' || c == '\'' || c == ' ') {
      // The first group may have one to three digits, each later one exactly three: "12.345.678"
      // passes, while "1234,567" fails at its comma and "1,2345" at the final test.
      if (group == 0 || group > 3 || (groups > 0 && group != 3)) return false;
      group = 0;
      ++groups;
    } else {
      return false;
    }
  }
  return groups > 0 && group == 3;
}

std::string notAWholeNumber(std::string_view item) {
  std::string why = quotedText(item) + " is not a whole number";
  if (hasThousandsSeparators(item)) why += ": write numbers without thousands separators";
  return why;
}

Count dayCount(int day, std::string_view item) {
  Count v = 0;
  if (item.empty() || !wholeNumber(item, v)) throw BadWeek(notAWholeNumber(item));
  // Separate from the test above so that "12000" is told its range, not that it is no number. "-0"
  // comes out as 0 and is accepted.
  if (v < 0 || v > kDayRunsMax) {
    throw BadWeek(std::string(kDayShortNames[day]) + " is " + visibleText(item) + ", outside 0.." +
                  std::to_string(kDayRunsMax));
  }
  return v;
}

namespace {

// The week of a line, or of the part of a line after its label's colon
// (afterLabel).
std::optional<Week> weekOfLine(std::string_view line, bool afterLabel) {
  line = withoutCarriageReturn(line);
  std::size_t pos = 0;
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  if (pos == line.size() || line[pos] == '#') return std::nullopt;

  std::array<std::string_view, 7> items;
  int count = 0;
  bool commaBefore = false;
  while (pos < line.size()) {
    const std::size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos]) && line[pos] != ',') ++pos;
    // Only a comma ahead of the first item leads here: the loop below takes every blank and comma
    // after an item.
    if (pos == start) throw BadWeek("an empty item before the first comma");
    // Items past the seventh are counted but not stored, so the message can give their true
    // number.
    if (count < 7) items[count] = line.substr(start, pos - start);
    ++count;
    // The separator: blanks and tabs with at most one comma among them.
    commaBefore = false;
    while (pos < line.size() && (isBlank(line[pos]) || line[pos] == ',')) {
      if (line[pos] == ',') {
        if (commaBefore) throw BadWeek("an empty item between two commas");
        commaBefore = true;
      }
      ++pos;
    }
  }
  if (commaBefore) throw BadWeek("an empty item after the last comma");

  Week week{};
  // Words are looked for before the count is judged, so "6 x 6" is told about "x" and not that it
  // has three items.
  const int checked = count < 7 ? count : 7;
  for (int i = 0; i < checked; ++i) {
    Count v = 0;
    if (!wholeNumber(items[i], v)) {
      if (i == 0 && count > 7 && !afterLabel) refuseLabelWithoutColon(line);
      // Reached with eight items when the hint above does not apply, as in "North,6,6,6,6,6,6,6",
      // where a comma follows the label.
      if (i == 0 && count == 8) throw BadWeek(notAWholeNumber(items[i]) + "; " + kLabelForms);
      throw BadWeek(notAWholeNumber(items[i]));
    }
    week[i] = v;
  }
  if (count != 7) {
    throw BadWeek("expected seven whole numbers (Mo to Su), found " + std::to_string(count));
  }
  // The range is checked last: "12000 6 6" is told that three numbers were found, not that Monday
  // is too large.
  for (int i = 0; i < 7; ++i) week[i] = dayCount(i, items[i]);
  return week;
}

}  // namespace

std::optional<Week> parseWeekLine(std::string_view line) {
  return weekOfLine(line, false);
}

bool isBlankOrComment(std::string_view line) {
  line = withoutCarriageReturn(line);
  std::size_t first = 0;
  while (first < line.size() && isBlank(line[first])) ++first;
  return first == line.size() || line[first] == '#';
}

void checkLabel(std::string_view label) {
  // In ASCII a byte is a character, so the size in bytes settles the length as well.
  if (label.size() <= kLabelMaxChars) {  // plain printable ASCII is good at once
    std::size_t i = 0;
    while (i < label.size() && label[i] >= 0x20 && label[i] < 0x7f) ++i;
    if (i == label.size()) return;
  }
  std::size_t chars = 0;
  for (std::size_t i = 0; i < label.size(); ++chars) {
    const std::size_t length = utf8Length(label, i);
    // This must throw before `i` moves on: a length of 0 would keep the loop in place forever.
    if (length == 0) throw BadWeek("the label is not valid UTF-8");
    if (isFormatControl(label, i, length)) {
      throw BadWeek("the label holds an invisible control of the text's direction or breaks (" +
                    codePointName(label.substr(i, length)) + ")");
    }
    if (isControlCharacter(label, i, length)) throw BadWeek("the label holds a control character");
    i += length;
  }
  // Counts characters, not bytes: 60 letters of two bytes each fill 120 bytes and still fit.
  if (chars > kLabelMaxChars) {
    throw BadWeek("the label is longer than " + std::to_string(kLabelMaxChars) + " characters");
  }
}

// On false, `week` may already hold the first few numbers, so the caller must not use it.
bool plainWeekLine(std::string_view line, Week& week) {
  const char* p = line.data();
  const char* end = p + line.size();
  if (p != end && end[-1] == '\r') --end;
  while (p != end && isBlank(*p)) ++p;
  int count = 0;
  while (p != end) {
    if (*p < '0' || *p > '9' || count == 7) return false;
    Count v = 0;
    do {
      v = v * 10 + (*p - '0');
      // Tested after each digit, so `v` never goes past 99999 however long the number is.
      if (v > kDayRunsMax) return false;
      ++p;
    } while (p != end && *p >= '0' && *p <= '9');
    week[static_cast<std::size_t>(count++)] = v;
    bool comma = false;
    while (p != end && (isBlank(*p) || *p == ',')) {
      if (*p == ',') {
        if (comma) return false;
        comma = true;
      }
      ++p;
    }
    if (p == end && comma) return false;
  }
  return count == 7;
}

std::optional<LabelledWeek> parseLabelledWeekLine(std::string_view line) {
  if (LabelledWeek plain; plainWeekLine(line, plain.week)) return plain;
  const std::size_t first = line.find_first_not_of(" \t");
  // Comes before the search for a colon, so that "# note: 6" is a comment and not a label.
  if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    const std::optional<Week> week = parseWeekLine(line);
    if (!week) return std::nullopt;
    return LabelledWeek{{}, *week};
  }
  const std::string_view label = trimmed(line.substr(0, colon));
  checkLabel(label);
  const std::optional<Week> week = weekOfLine(line.substr(colon + 1), true);
  // With a label in front, blanks or a '#' after the colon are a fault, not a line to pass over.
  if (!week) throw BadWeek("expected seven whole numbers (Mo to Su) after the label");
  return LabelledWeek{label, *week};
}

}  // namespace batch
