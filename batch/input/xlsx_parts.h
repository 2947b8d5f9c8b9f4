#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input/sheet_cells.h"
#include "batch/input/xml_stream.h"
#include "batch/input/zip_archive.h"

// The parts of an Office Open XML workbook (.xlsx) that hold its sheets:
// the workbook's list of sheets and where each one's part is (workbook.xml
// and its relationships), the shared strings, and a sheet's cells.
namespace batch {

// A sheet as the workbook lists it, in its order.
struct WorkbookSheet {
  std::string name;
  std::string part;  // the sheet's part in the archive, "xl/worksheets/sheet1.xml"
  std::string why;   // when not empty, the sheet cannot be read: why
};

// The sheets of the workbook in the archive, in the workbook's order. A
// sheet whose part lies outside the archive's folders ("../../x") cannot
// be read, nor one that is a chart.
std::vector<WorkbookSheet> xlsxSheets(ZipArchive& zip);

// The shared strings of the workbook (none when it has no part for them).
std::vector<std::string> xlsxSharedStrings(ZipArchive& zip);

// Reads a sheet's XML, handing its rows to `rows`: each cell by its
// reference (r="B3", or the next column when it has none), its value by
// its type: a shared string (t="s"), an inline string ("inlineStr"), a
// formula's string ("str"), a boolean ("b": TRUE or FALSE), an error ("e")
// or a date ("d") as its text, and a number (t="n" or none) by
// numberOfCell; a formula by its cached value. Rows by their r="6", or the
// next when they have none; rows left out are empty.
class XlsxSheet : public XmlHandler {
 public:
  XlsxSheet(const std::vector<std::string>& strings, SheetRows& rows);
  void start(XmlName name, XmlAttributes attributes) override;
  void end(XmlName name) override;
  void text(std::string_view text) override;

 private:
  const std::vector<std::string>& strings_;
  SheetRows& rows_;
  long row_ = 0;            // the row being read
  std::size_t column_ = 0;  // the next cell's column
  enum class CellType { number, shared, inlineString, boolean, text };
  CellType type_ = CellType::number;  // of the cell being read
  std::string value_;                 // its <v>
  std::string inline_;                // its <is> text
  std::string number_;                // its number as read
  bool inCell_ = false, inValue_ = false, inInline_ = false, inText_ = false;
  int phonetic_ = 0;  // inside <rPh>, whose text is no part of the string
};

}  // namespace batch
