/*
 * Reads one sheet of a zipped workbook step by step. The first step() opens the archive, tells its
 * kind, and sets up the part, its handler and the parser; each later one feeds a piece of XML, and
 * the handler puts rows into rows_, which step() hands out. If the scanner gives up, the part is
 * read from its start by expat and the rows already given are skipped. Callers must stop once
 * `ended` is true, because the unpacker is gone by then.
 */
#include "batch/input/sheet_reader.h"

#include "batch/input/ods_content.h"
#include "batch/input/xlsx_parts.h"
#include "batch/input/xml_scanner.h"
#include "batch/text/quoted_text.h"
#include "core/fault.h"

namespace batch {

namespace {

constexpr std::string_view kOdsType = "application/vnd.oasis.opendocument.spreadsheet";

std::string sheetList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    list += quotedText(name);
  }
  return list.empty() ? "none" : list;
}

}  // namespace

// Nothing is opened here, so that a broken workbook shows up as a fault row from step() and not as
// an exception from the constructor.
SheetReader::SheetReader(std::string bytes, std::optional<std::string> sheet, SheetXml xml)
    : bytes_(std::move(bytes)), wanted_(std::move(sheet)), xml_(xml) {}

// Defined here, where XmlScanner is a complete type, as its unique_ptr needs. Members are
// destroyed in reverse order, so ahead_ goes before the entry_ it reads and the parsers go before
// handler_.
SheetReader::~SheetReader() = default;

void SheetReader::open() {
  zip_ = std::make_unique<ZipArchive>(bytes_);
  if (zip_->has("mimetype")) {
    const std::string type = zip_->readAll("mimetype");
    // Tested before the wider prefix below, which this type matches too. A prefix test also
    // accepts longer types, such as that of a spreadsheet template.
    if (type.starts_with(kOdsType)) return openOds();
    if (type.starts_with("application/vnd.oasis.opendocument.")) {
      throw WorkbookFault("an OpenDocument file that is no spreadsheet (" + visibleText(type) +
                          "): rotaplan reads .ods and .xlsx workbooks, and text");
    }
  }
  if (zip_->has("[Content_Types].xml") || zip_->has("_rels/.rels") ||
      zip_->has("xl/workbook.xml")) {
    return openXlsx();
  }
  throw WorkbookFault(
      "a zip archive that is no workbook: rotaplan reads .xlsx and .ods workbooks, and text");
}

void SheetReader::openXlsx() {
  const std::vector<WorkbookSheet> sheets = xlsxSheets(*zip_);
  const WorkbookSheet* chosen = nullptr;
  for (const WorkbookSheet& sheet : sheets) {
    // Without a wanted name the first sheet matches at once; a wanted name must match exactly.
    if (!wanted_ || sheet.name == *wanted_) {
      chosen = &sheet;
      break;
    }
  }
  if (chosen == nullptr) {
    std::vector<std::string> names;
    for (const WorkbookSheet& sheet : sheets) names.push_back(sheet.name);
    if (!wanted_) throw WorkbookFault("the workbook has no sheet");
    throw WorkbookFault("the workbook has no sheet " + quotedText(*wanted_) +
                        "; its sheets: " + sheetList(names));
  }
  // Set before the checks that follow, so that a fault row still comes with the sheet's name.
  sheet_ = chosen->name;
  if (!chosen->why.empty()) {
    throw WorkbookFault("the sheet " + quotedText(sheet_) + " cannot be read: " + chosen->why);
  }
  if (!zip_->has(chosen->part)) {
    throw WorkbookFault("the sheet " + quotedText(sheet_) +
                        " cannot be read: the workbook has no part " + quotedText(chosen->part));
  }
  // The shared strings must be loaded before readSheet, which makes the handler with them.
  strings_ = xlsxSharedStrings(*zip_);
  readSheet(chosen->part, false);
}

void SheetReader::openOds() {
  if (zip_->has("META-INF/manifest.xml") &&
      zip_->readAll("META-INF/manifest.xml").find("encryption-data") != std::string::npos) {
    throw WorkbookFault("the workbook is encrypted (protected by a password): save it without one");
  }
  readSheet("content.xml", true);
}

// The sheet's part, read with names by their namespaces (.xlsx) or by
// their prefixes (.ods, whose reader checks them).
void SheetReader::readSheet(std::string part, bool ods) {
  part_ = std::move(part);
  isOds_ = ods;
  // isOds_ has to be set by now, since it picks the handler, and the handler has to exist before
  // the parser that is built on it.
  makeHandler();
  if (xml_ == SheetXml::scanned) {
    scanner_ = std::make_unique<XmlScanner>(*handler_, !isOds_);
  } else {
    stream_ = std::make_unique<XmlStream>(*handler_, part_, !isOds_);
  }
  entry_ = zip_->open(part_);
  ahead_ = std::make_unique<UnpackAhead>(*entry_);
}

void SheetReader::makeHandler() {
  if (isOds_) {
    auto content = std::make_unique<OdsContent>(wanted_, rows_);
    // handler_ owns the object; ods_ is a second pointer to it for the questions only an .ods
    // needs, and is renewed whenever the handler is.
    ods_ = content.get();
    handler_ = std::move(content);
  } else {
    handler_ = std::make_unique<XlsxSheet>(strings_, rows_);
  }
}

// The part holds what the scanner leaves to expat: all of it is read again
// by expat, with a new handler and new rows, and the rows taken so far are
// passed over as they come again.
void SheetReader::readAgainWithExpat() {
  // The scanner was built on the old handler, so it goes before makeHandler() replaces that one.
  scanner_.reset();
  rows_ = SheetRows();
  makeHandler();
  stream_ = std::make_unique<XmlStream>(*handler_, part_, !isOds_);
  // The read-ahead works on entry_ from its own thread, so it must be gone before the entry is
  // restarted.
  ahead_.reset();
  entry_->restart();
  ahead_ = std::make_unique<UnpackAhead>(*entry_);
  // Rows of the failed piece that were not handed out yet are not counted in taken_: they were
  // dropped with the old rows_ and are given when they come again.
  skip_ = taken_;
  taken_ = 0;
}

// Reads the next piece of the sheet's XML, or ends the sheet.
void SheetReader::feed() {
  const std::string_view piece = ahead_->next();
  if (scanner_ != nullptr) {
    // An empty piece marks the end of the part, for the scanner as for expat. After a switch this
    // step gives no rows, and the next one starts with the first piece again.
    if (!scanner_->feed(piece, piece.empty())) return readAgainWithExpat();
  } else {
    stream_->feed(piece, piece.empty());
  }
  // Done before the test for a full sheet, whose message quotes the name.
  if (ods_ != nullptr && ods_->chosen()) sheet_ = *ods_->chosen();
  if (rows_.full() && !fullSaid_) {
    fullSaid_ = true;
    rows_.fault(0, "the sheet " + quotedText(sheet_) + " holds more than " +
                       std::to_string(kSheetMaxCells) + " cells: the rest is not read");
    ended_ = true;
    return;
  }
  if (ods_ != nullptr && ods_->done()) ended_ = true;  // the rest is other sheets
  if (!piece.empty()) return;
  ended_ = true;
  // For an .ods a missing sheet is known only at the end of the part, when all sheet names have
  // been seen.
  if (ods_ != nullptr && !ods_->chosen()) {
    if (!wanted_) throw WorkbookFault("the workbook has no sheet");
    throw WorkbookFault("the workbook has no sheet " + quotedText(*wanted_) +
                        "; its sheets: " + sheetList(ods_->names()));
  }
}

SheetRead SheetReader::step() {
  try {
    if (!opened_) {
      // Set before open(), so that a workbook that fails to open is not opened again.
      opened_ = true;
      open();
    } else {
      feed();
    }
  } catch (const WorkbookFault& e) {
    // Rows that were read earlier in this step are still in the queue, so the fault comes after
    // them.
    ended_ = true;
    rows_.fault(0, e.what());
  }
  SheetRead read;
  for (WorkbookRow& row : rows_.rows()) {
    ++taken_;
    if (skip_ == 0) {
      read.rows.push_back(std::move(row));
      continue;
    }
    // Given already, when the scanner read the part: the same row as then.
    if (--skip_ == 0 && (row.number != last_.number || row.text != last_.text ||
                         row.fault != last_.fault || row.repeat != last_.repeat)) {
      throw InternalError("the sheet read again by expat gives other rows than the scanner");
    }
  }
  rows_.rows().clear();
  if (!read.rows.empty()) last_ = read.rows.back();
  read.sheet = sheet_;
  read.ended = ended_;
  if (ended_) {
    ahead_.reset();  // the rest of the part is not read
    if (skip_ > 0)
      throw InternalError("the sheet read again by expat gives fewer rows than the scanner");
  }
  return read;
}

}  // namespace batch
