#include "output/count_form.h"

#include <cstdint>

#include "core/calc_state.h"
#include "output/variant.h"

std::string countForm(Count value) {
  // Widened first, so that the magnitude of the most negative value is exact.
  const std::int64_t wide = value;
  const std::int64_t magnitude = wide < 0 ? -wide : wide;
  return std::string(wide < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

std::string patternText(const CalcState& state, const Variant& variant, int code) {
  // The digits of the code from the highest place down, one per day off.
  int place = 1;
  for (int i = 1; i < variant.engine.offDaysPerRun; ++i) place *= 10;
  std::string text;
  for (; place > 0; place /= 10) {
    if (!text.empty()) text += "/";
    text += state.DayName[(code / place) % 10];
  }
  return text;
}

std::string patternEntry(const CalcState& state, const Variant& variant, int code) {
  return patternText(state, variant, code) + ":" + countForm(state.patternCount[code]);
}

std::string dayEntry(const CalcState& state, int day, Count value) {
  return state.DayName[day] + ":" + countForm(value);
}

std::string splitEntry(std::string_view label, Count count, Count percent) {
  return std::string(label) + countForm(count) + "(" + countForm(percent) + "%)";
}
