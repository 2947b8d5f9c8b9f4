#pragma once

#include <memory>
#include <optional>
#include <string>

#include "batch/input/input_record.h"
#include "batch/input/sheet_cells.h"
#include "batch/input/sheet_form.h"
#include "batch/input/table_rows.h"
#include "batch/input/xml_stream.h"
#include "batch/input/zip_archive.h"

// Reads one sheet of a workbook (.xlsx or .ods, a zip archive held in
// memory) as records: the first sheet, or the one named; its rows by the
// numbers the spreadsheet shows, each made a delimited record (SheetRows),
// and read as a table as a text file is (TableRows: the header, the rows
// of totals). The sheet's XML is unpacked and read a piece at a time, so
// that memory stays bounded by its longest row; what the archive unpacks
// to, and the sheet's rows, columns and cells, are bounded too
// (ZipArchive::kMaxUnpacked, sheet_cells.h). Whatever is wrong with the
// workbook is one fault, after the rows read before it.
//
//   WorkbookReader reader(std::move(bytes), std::nullopt);
//   while (const std::optional<InputRecord> r = reader.next()) { ... reader.sheet() ... }
namespace batch {

class WorkbookReader {
 public:
  WorkbookReader(std::string bytes, std::optional<std::string> sheet);
  ~WorkbookReader();
  WorkbookReader(const WorkbookReader&) = delete;
  WorkbookReader& operator=(const WorkbookReader&) = delete;

  // The next record; none at the end of the sheet.
  std::optional<InputRecord> next();

  const SheetForm& form() const { return table_.form(); }

  // The name of the sheet read; empty until it is known.
  const std::string& sheet() const { return sheet_; }

 private:
  void open();
  void openXlsx();
  void openOds();
  void feed();

  std::string bytes_;
  std::optional<std::string> wanted_;
  std::unique_ptr<ZipArchive> zip_;
  std::vector<std::string> strings_;
  SheetRows rows_;
  std::unique_ptr<XmlHandler> handler_;
  class OdsContent* ods_ = nullptr;  // the handler, for an .ods
  std::unique_ptr<XmlStream> stream_;
  std::unique_ptr<ZipArchive::Entry> entry_;
  TableRows table_{','};
  std::string sheet_;
  bool opened_ = false;
  bool ended_ = false;
  bool fullSaid_ = false;
  WorkbookRow row_;    // the row being handed out
  long given_ = 0;     // of its repeats
};

}  // namespace batch
