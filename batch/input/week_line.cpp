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
    if (v > kDayRunsMax) v = kDayRunsMax + 1;
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace

bool hasThousandsSeparators(std::string_view item) {
  std::size_t group = 0, groups = 0;
  for (std::size_t i = 0; i < item.size(); ++i) {
    const char c = item[i];
    if (c >= '0' && c <= '9') {
      ++group;
    } else if (c == ',' || c == '.' || c == '\'' || c == ' ') {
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
  if (v < 0 || v > kDayRunsMax) {
    throw BadWeek(std::string(kDayShortNames[day]) + " is " + visibleText(item) + ", outside 0.." +
                  std::to_string(kDayRunsMax));
  }
  return v;
}

std::optional<Week> parseWeekLine(std::string_view line) {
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
    if (pos == start) throw BadWeek("an empty item before the first comma");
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
  const int checked = count < 7 ? count : 7;
  for (int i = 0; i < checked; ++i) {
    Count v = 0;
    if (!wholeNumber(items[i], v)) {
      if (i == 0 && count == 8) throw BadWeek(notAWholeNumber(items[i]) + "; " + kLabelForms);
      throw BadWeek(notAWholeNumber(items[i]));
    }
    week[i] = v;
  }
  if (count != 7) {
    throw BadWeek("expected seven whole numbers (Mo to Su), found " + std::to_string(count));
  }
  for (int i = 0; i < 7; ++i) week[i] = dayCount(i, items[i]);
  return week;
}

bool isBlankOrComment(std::string_view line) {
  line = withoutCarriageReturn(line);
  std::size_t first = 0;
  while (first < line.size() && isBlank(line[first])) ++first;
  return first == line.size() || line[first] == '#';
}

void checkLabel(std::string_view label) {
  if (label.size() <= kLabelMaxChars) {  // plain printable ASCII is good at once
    std::size_t i = 0;
    while (i < label.size() && label[i] >= 0x20 && label[i] < 0x7f) ++i;
    if (i == label.size()) return;
  }
  std::size_t chars = 0;
  for (std::size_t i = 0; i < label.size(); ++chars) {
    const std::size_t length = utf8Length(label, i);
    if (length == 0) throw BadWeek("the label is not valid UTF-8");
    if (isControlCharacter(label, i, length)) throw BadWeek("the label holds a control character");
    i += length;
  }
  if (chars > kLabelMaxChars) {
    throw BadWeek("the label is longer than " + std::to_string(kLabelMaxChars) + " characters");
  }
}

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
  if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    const std::optional<Week> week = parseWeekLine(line);
    if (!week) return std::nullopt;
    return LabelledWeek{{}, *week};
  }
  const std::string_view label = trimmed(line.substr(0, colon));
  checkLabel(label);
  const std::optional<Week> week = parseWeekLine(line.substr(colon + 1));
  if (!week) throw BadWeek("expected seven whole numbers (Mo to Su) after the label");
  return LabelledWeek{label, *week};
}

}  // namespace batch
