#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input/sheet_cells.h"
#include "batch/input/xml_stream.h"

// The sheets of an OpenDocument spreadsheet (.ods) as its content.xml
// holds them: the tables (table:table, named by table:name), their rows
// (table:table-row, also inside header rows and row groups, each
// table:number-rows-repeated times over) and cells (table:table-cell and
// the covered cells under a merged one, each table:number-columns-repeated
// times over). A cell's value is by its office:value-type: a number
// (float, percentage, currency) from office:value by numberOfCell, a
// boolean as TRUE or FALSE, a date or time as stored, a string as its text
// (its paragraphs apart at line ends, text:s and text:tab as the blanks
// they stand for, annotations passed over). A formula is read by its value.
// Repeated empty rows and cells cost nothing, however many. The content is
// read by its prefixes (XmlStream without namespaces), which its root
// element is to declare as OpenDocument's: office, table and text.
namespace batch {

class OdsContent : public XmlHandler {
 public:
  // sheet: the table to read, or none for the first.
  OdsContent(std::optional<std::string> sheet, SheetRows& rows);
  void start(XmlName name, XmlAttributes attributes) override;
  void end(XmlName name) override;
  void text(std::string_view text) override;

  // The table read, once found; the names of all the tables seen so far.
  const std::optional<std::string>& chosen() const { return chosen_; }
  const std::vector<std::string>& names() const { return names_; }
  // True once the chosen table has ended: the rest need not be read.
  bool done() const { return done_; }

 private:
  std::optional<std::string> wanted_;
  SheetRows& rows_;
  std::optional<std::string> chosen_;
  std::vector<std::string> names_;
  bool done_ = false;
  bool rootSeen_ = false;
  int tableDepth_ = 0;    // nesting of table:table (a table inside a cell is passed over)
  bool reading_ = false;  // inside the chosen table
  long row_ = 0;          // the rows before the row being read
  long rowRepeat_ = 1;
  std::size_t column_ = 0;
  std::size_t cellRepeat_ = 1;
  bool inCell_ = false;
  // The cell's office:value-type: none, a string (its text), a number (float,
  // percentage, currency, or an unknown type, which has no value attribute),
  // a boolean, a date or time (as stored).
  enum class ValueType { none, string, number, boolean, asStored };
  ValueType valueType_ = ValueType::none;
  std::string value_;   // from the attributes
  std::string number_;  // the number, as read
  std::string text_;    // the string's text
  int paragraphs_ = 0;
  int inParagraph_ = 0;
  int annotation_ = 0;  // inside office:annotation
};

}  // namespace batch
