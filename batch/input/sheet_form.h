#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// How the rows of an input file are read, and the header row that says so.
namespace batch {

// How the rows of one input file are read: as week lines (blank-separated,
// the form rotaplan has always read) with delimited rows beside them, or,
// when the file's first row is a header, as a table whose columns the header
// names.
//
//   SheetForm form;                                    // no header, ',' rows
//   std::optional<SheetForm> table = headerForm("depot;Mo;Tu;We;Th;Fr;Sa;Su", ';');
struct SheetForm {
  char separator = ',';                    // of the delimited rows
  bool header = false;                     // the columns come from a header row
  std::array<std::size_t, 7> dayColumn{};  // with a header: the column of Mo..Su
  std::optional<std::size_t> labelColumn;  // with a header: the label's column, if any
  std::size_t columns = 0;  // with a header: the fields a row needs, up to the last one read
};

// The header a file's first row is, read with the separator: nullopt when
// it is no header, that is when no language has four of its fields as day
// names. A header names the seven days once each, as whole fields, in one
// language (sheet_words.h): full or short, in any case, accents and a dot at
// the end making no difference ("Mo", "Mon.", "Monday", "Mié", "MERCREDI").
// A short name that means a day in several languages ("Di": Tuesday in
// German and Dutch, Sunday in French) is read in the language in which the
// header as a whole names the seven days; a header that names the seven
// days in two languages in different columns, or in none, is a BadWeek
// that says what is wrong and which names a header may use. The label's
// column is the one named for a label (label, Bezeichnung, etiqueta, ...),
// or else for a depot (depot, Depot, dépôt, ...), a name (name, Name, nom,
// ...) or a line (Linie, ligne, ...), the first found of the best rank;
// without one, the first column when it is no day and its name is no
// number.
std::optional<SheetForm> headerForm(std::string_view row, char separator);

}  // namespace batch
