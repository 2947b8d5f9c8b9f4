#pragma once

#include <array>
#include <optional>
#include <string_view>

// The words of the depots' sheets in the languages they are written in
// (English, German, French, Spanish, Italian, Dutch and Portuguese): the
// names of the days and of the label's column in a header, and the labels
// of a row of totals. Every word here is folded as foldedWord folds a field
// (lower case, no accents, no dot at the end).
namespace batch {

// The languages whose day names a header may use, in the order a message
// lists them.
inline constexpr std::size_t kDayLanguages = 7;

// A language's name and its short day names, Monday first, as a message
// shows them ("German", "Mo Di Mi Do Fr Sa So").
struct DayLanguage {
  std::string_view name;
  std::string_view shortNames;
};
extern const std::array<DayLanguage, kDayLanguages> kDayLanguageNames;

// The day (0 for Monday .. 6 for Sunday) that a folded word names in the
// language, if any: the full name or a short one ("dienstag", "di", "die").
std::optional<int> dayInLanguage(std::size_t language, std::string_view folded);

// The rank of a folded word as the name of the label's column, the better
// the lower: 0 for the words for a label, 1 for a depot, 2 for a name, 3 for
// a line (route); none for any other word.
std::optional<int> labelColumnRank(std::string_view folded);

// True when a folded label says that its row holds totals ("Total",
// "Summe", "Gesamt", "Somme", "Totale", "Totaal", ...).
bool isTotalWord(std::string_view folded);

}  // namespace batch
