/*
 * Finds words in fixed tables by exact comparison, so a caller must fold a word first: "Dienstag"
 * or "sáb" as written matches nothing. A language is only its position in the tables, and the day
 * words and the names shown in messages share that position, so both keep the same order of
 * languages. The same word can name different days, as "di" gives 1 in German and Dutch but 6 in
 * French, which is why a day is looked up within one language.
 */
#include "batch/input/sheet_words.h"

#include <algorithm>

namespace batch {

namespace {

// Each language's names of each day, Monday first: the short names of two
// and three letters and the full name (Portuguese has no two-letter ones).
using DayWords = std::array<std::array<std::string_view, 5>, 7>;

// clang-format off
constexpr std::array<DayWords, kDayLanguages> kDayWords = {{
    {{{"mo", "mon", "monday"}, {"tu", "tue", "tues", "tuesday"},
      {"we", "wed", "weds", "wednesday"}, {"th", "thu", "thur", "thurs", "thursday"},
      {"fr", "fri", "friday"}, {"sa", "sat", "saturday"}, {"su", "sun", "sunday"}}},
    {{{"mo", "mon", "montag"}, {"di", "die", "dienstag"}, {"mi", "mit", "mittwoch"},
      {"do", "don", "donnerstag"}, {"fr", "fre", "freitag"}, {"sa", "sam", "samstag", "sonnabend"},
      {"so", "son", "sonntag"}}},
    {{{"lu", "lun", "lundi"}, {"ma", "mar", "mardi"}, {"me", "mer", "mercredi"},
      {"je", "jeu", "jeudi"}, {"ve", "ven", "vendredi"}, {"sa", "sam", "samedi"},
      {"di", "dim", "dimanche"}}},
    {{{"lu", "lun", "lunes"}, {"ma", "mar", "martes"}, {"mi", "mie", "miercoles"},
      {"ju", "jue", "jueves"}, {"vi", "vie", "viernes"}, {"sa", "sab", "sabado"},
      {"do", "dom", "domingo"}}},
    {{{"lu", "lun", "lunedi"}, {"ma", "mar", "martedi"}, {"me", "mer", "mercoledi"},
      {"gi", "gio", "giovedi"}, {"ve", "ven", "venerdi"}, {"sa", "sab", "sabato"},
      {"do", "dom", "domenica"}}},
    {{{"ma", "maa", "maandag"}, {"di", "din", "dinsdag"}, {"wo", "woe", "woensdag"},
      {"do", "don", "donderdag"}, {"vr", "vri", "vrijdag"}, {"za", "zat", "zaterdag"},
      {"zo", "zon", "zondag"}}},
    {{{"seg", "segunda", "segunda-feira"}, {"ter", "terca", "terca-feira"},
      {"qua", "quarta", "quarta-feira"}, {"qui", "quinta", "quinta-feira"},
      {"sex", "sexta", "sexta-feira"}, {"sab", "sabado"}, {"dom", "domingo"}}},
}};

// The names of the label's column, by rank.
constexpr std::array<std::array<std::string_view, 8>, 4> kLabelWords = {{
    {"label", "etiqueta", "etichetta", "rotulo", "libelle", "bezeichnung", "etiket"},
    {"depot", "deposito", "betriebshof", "garage", "garagem", "cochera", "rimessa", "stelplaats"},
    {"name", "nom", "nombre", "nome", "naam"},
    {"linie", "ligne", "linea", "lijn", "linha"},
}};

// The size equals the number of words and has to grow with them. A larger size would fill the rest
// with empty words, and isTotalWord, which has no test for those, would then take an empty label
// for a total.
constexpr std::array<std::string_view, 19> kTotalWords = {
    "total", "totals", "tot", "grand total", "sum", "summe", "gesamt", "ges", "insgesamt",
    "gesamtsumme", "somme", "totaux", "totale", "totali", "totaal", "som", "suma", "soma",
    "totales"};
// clang-format on

}  // namespace

// The order is that of kDayWords. These names are for display and keep their accents ("sá",
// "sáb"), where the words to match have none.
const std::array<DayLanguage, kDayLanguages> kDayLanguageNames = {{
    {"English", "Mo Tu We Th Fr Sa Su"},
    {"German", "Mo Di Mi Do Fr Sa So"},
    {"French", "lu ma me je ve sa di"},
    {"Spanish", "lu ma mi ju vi sá do"},
    {"Italian", "lu ma me gi ve sa do"},
    {"Dutch", "ma di wo do vr za zo"},
    {"Portuguese", "seg ter qua qui sex sáb dom"},
}};

// The language must be below kDayLanguages; it is used as an index without a check.
std::optional<int> dayInLanguage(std::size_t language, std::string_view folded) {
  // The bounds are the lengths of the shortest and longest words in the table, "mo" with 2 and
  // "segunda-feira" with 13. A longer word added there needs a higher bound, or it is never found.
  if (folded.size() < 2 || folded.size() > 13) return std::nullopt;
  const DayWords& days = kDayWords[language];
  for (std::size_t d = 0; d < 7; ++d) {
    for (const std::string_view word : days[d]) {
      if (!word.empty() && word == folded) return static_cast<int>(d);
    }
  }
  return std::nullopt;
}

std::optional<int> labelColumnRank(std::string_view folded) {
  for (std::size_t rank = 0; rank < kLabelWords.size(); ++rank) {
    for (const std::string_view word : kLabelWords[rank]) {
      // Rows with fewer than eight words end in empty ones; without this test an empty cell would
      // match the first row and get rank 0.
      if (!word.empty() && word == folded) return static_cast<int>(rank);
    }
  }
  return std::nullopt;
}

bool isTotalWord(std::string_view folded) {
  return std::find(kTotalWords.begin(), kTotalWords.end(), folded) != kTotalWords.end();
}

}  // namespace batch
