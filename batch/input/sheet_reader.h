#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/input/sheet_cells.h"
#include "batch/input/unpack_ahead.h"
#include "batch/input/xml_stream.h"
#include "batch/input/zip_archive.h"

// The rows of one sheet of a workbook (.xlsx or .ods, a zip archive held
// in memory): the first sheet, or the one named; its rows by the numbers
// the spreadsheet shows, each made a delimited record (SheetRows). The
// sheet's XML is unpacked and read a piece at a time, so that memory stays
// bounded by its longest row; what the archive unpacks to, and the sheet's
// rows, columns and cells, are bounded too (ZipArchive::kMaxUnpacked,
// sheet_cells.h). The part is unpacked on a thread of its own, a few
// pieces ahead (UnpackAhead). Whatever is wrong with the workbook is one
// fault, after the rows read before it.
//
// The sheet's XML goes through XmlScanner first. When the part holds
// something that the scanner leaves to expat, the part is read again from
// its start through expat (XmlStream), and the rows already given are
// passed over the second time: they are the rows expat gives first.
//
//   SheetReader reader(std::move(bytes), std::nullopt, SheetXml::scanned);
//   for (SheetRead read = reader.step();; read = reader.step()) { ... if (read.ended) break; }
namespace batch {

class XmlScanner;

// How a sheet's XML is read: through the scanner in front of expat, or
// through expat alone (which the tests hold the scanner to).
enum class SheetXml { scanned, expatOnly };

// What one step of the reading gives.
struct SheetRead {
  std::vector<WorkbookRow> rows;  // ended in the step, in order; a fault of the workbook last
  std::string sheet;              // the name of the sheet read; empty until it is known
  bool ended = false;             // the sheet is read: no more steps
};

class SheetReader {
 public:
  SheetReader(std::string bytes, std::optional<std::string> sheet, SheetXml xml);
  ~SheetReader();
  SheetReader(const SheetReader&) = delete;
  SheetReader& operator=(const SheetReader&) = delete;

  // Reads on: opens the workbook, or reads the next piece of the sheet's
  // XML. A WorkbookFault is the last row; anything else thrown passes
  // through.
  SheetRead step();

 private:
  void open();
  void openXlsx();
  void openOds();
  void readSheet(std::string part, bool ods);
  void makeHandler();
  void readAgainWithExpat();
  void feed();

  std::string bytes_;
  std::optional<std::string> wanted_;
  SheetXml xml_;
  std::string part_;  // the sheet's part
  bool isOds_ = false;
  std::unique_ptr<ZipArchive> zip_;
  std::vector<std::string> strings_;
  SheetRows rows_;
  std::unique_ptr<XmlHandler> handler_;
  class OdsContent* ods_ = nullptr;      // the handler, for an .ods
  std::unique_ptr<XmlScanner> scanner_;  // while the scanner reads the part
  std::unique_ptr<XmlStream> stream_;    // once expat does
  std::unique_ptr<ZipArchive::Entry> entry_;
  std::unique_ptr<UnpackAhead> ahead_;  // of entry_, while it is read
  std::string sheet_;
  bool opened_ = false;
  bool ended_ = false;
  bool fullSaid_ = false;
  long taken_ = 0;    // rows taken from rows_ since the part was first read
  long skip_ = 0;     // of the rows of the part read again, those given already
  WorkbookRow last_;  // the last row given
};

}  // namespace batch
