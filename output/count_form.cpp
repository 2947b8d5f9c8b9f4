/*
 * Turns counts and pattern codes into the short texts shared by the results screen and the printed
 * report. Each text has an append function that does the work on the caller's string and a twin
 * that runs it on an empty string and returns that. The entries are put together from the same two
 * pieces, the count form and the day names, so both outputs show a value alike.
 */
#include "output/count_form.h"

#include <charconv>
#include <cstdint>

#include "core/calc_state.h"
#include "output/variant.h"

void appendCountForm(std::string& out, Count value) {
  // Widened first, so that the magnitude of the most negative value is exact.
  const std::int64_t wide = value;
  const std::int64_t magnitude = wide < 0 ? -wide : wide;
  // Room for the sign, the 19 digits a 64-bit magnitude can have, and the closing blank: 21
  // characters.
  char form[24];
  form[0] = wide < 0 ? '-' : ' ';
  // The range stops one short of the array's end, which keeps a place for the blank. No
  // terminating null is written, so the append needs the end pointer.
  char* end = std::to_chars(form + 1, form + sizeof form - 1, magnitude).ptr;
  *end++ = ' ';
  out.append(form, end);
}

std::string countForm(Count value) {
  std::string form;
  appendCountForm(form, value);
  return form;
}

void appendPatternText(std::string& out, const CalcState& state, const Variant& variant, int code) {
  // The digits of the code from the highest place down, one per day off.
  int place = 1;
  // One factor of ten for each day off after the first: three days off give 100, so 137 is read as
  // 1, 3, 7.
  for (int i = 1; i < variant.engine.offDaysPerRun; ++i) place *= 10;
  for (bool first = true; place > 0; place /= 10, first = false) {
    if (!first) out += '/';
    out += state.DayName[(code / place) % 10];
  }
}

std::string patternText(const CalcState& state, const Variant& variant, int code) {
  std::string text;
  appendPatternText(text, state, variant, code);
  return text;
}

void appendPatternEntry(std::string& out, const CalcState& state, const Variant& variant,
                        int code) {
  appendPatternText(out, state, variant, code);
  out += ':';
  appendCountForm(out, state.patternCount[code]);
}

std::string patternEntry(const CalcState& state, const Variant& variant, int code) {
  std::string entry;
  appendPatternEntry(entry, state, variant, code);
  return entry;
}

void appendDayEntry(std::string& out, const CalcState& state, int day, Count value) {
  out += state.DayName[day];
  out += ':';
  appendCountForm(out, value);
}

std::string dayEntry(const CalcState& state, int day, Count value) {
  std::string entry;
  appendDayEntry(entry, state, day, value);
  return entry;
}

void appendSplitEntry(std::string& out, std::string_view label, Count count, Count percent) {
  out += label;
  appendCountForm(out, count);
  out += '(';
  appendCountForm(out, percent);
  out += "%)";
}

std::string splitEntry(std::string_view label, Count count, Count percent) {
  std::string entry;
  appendSplitEntry(entry, label, count, percent);
  return entry;
}
