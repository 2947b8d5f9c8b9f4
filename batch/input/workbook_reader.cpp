#include "batch/input/workbook_reader.h"

#include "batch/input/ods_content.h"
#include "batch/input/xlsx_parts.h"
#include "batch/text/quoted_text.h"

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

WorkbookReader::WorkbookReader(std::string bytes, std::optional<std::string> sheet)
    : bytes_(std::move(bytes)), wanted_(std::move(sheet)) {}

WorkbookReader::~WorkbookReader() = default;

void WorkbookReader::open() {
  zip_ = std::make_unique<ZipArchive>(bytes_);
  if (zip_->has("mimetype")) {
    const std::string type = zip_->readAll("mimetype");
    if (type.starts_with(kOdsType)) return openOds();
    if (type.starts_with("application/vnd.oasis.opendocument.")) {
      throw WorkbookFault("an OpenDocument file that is no spreadsheet (" + visibleText(type) +
                          "): rotaplan reads .ods and .xlsx workbooks, and text");
    }
  }
  if (zip_->has("[Content_Types].xml") || zip_->has("_rels/.rels") || zip_->has("xl/workbook.xml")) {
    return openXlsx();
  }
  throw WorkbookFault(
      "a zip archive that is no workbook: rotaplan reads .xlsx and .ods workbooks, and text");
}

void WorkbookReader::openXlsx() {
  const std::vector<WorkbookSheet> sheets = xlsxSheets(*zip_);
  const WorkbookSheet* chosen = nullptr;
  for (const WorkbookSheet& sheet : sheets) {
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
  sheet_ = chosen->name;
  if (!chosen->why.empty()) {
    throw WorkbookFault("the sheet " + quotedText(sheet_) + " cannot be read: " + chosen->why);
  }
  if (!zip_->has(chosen->part)) {
    throw WorkbookFault("the sheet " + quotedText(sheet_) + " cannot be read: the workbook has no part " +
                        quotedText(chosen->part));
  }
  strings_ = xlsxSharedStrings(*zip_);
  handler_ = std::make_unique<XlsxSheet>(strings_, rows_);
  stream_ = std::make_unique<XmlStream>(*handler_, chosen->part);
  entry_ = zip_->open(chosen->part);
}

void WorkbookReader::openOds() {
  if (zip_->has("META-INF/manifest.xml") &&
      zip_->readAll("META-INF/manifest.xml").find("encryption-data") != std::string::npos) {
    throw WorkbookFault("the workbook is encrypted (protected by a password): save it without one");
  }
  auto content = std::make_unique<OdsContent>(wanted_, rows_);
  ods_ = content.get();
  handler_ = std::move(content);
  stream_ = std::make_unique<XmlStream>(*handler_, "content.xml", false);
  entry_ = zip_->open("content.xml");
}

// Reads the next piece of the sheet's XML, or ends the sheet.
void WorkbookReader::feed() {
  const std::string_view piece = entry_->next();
  stream_->feed(piece, piece.empty());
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
  if (ods_ != nullptr && !ods_->chosen()) {
    if (!wanted_) throw WorkbookFault("the workbook has no sheet");
    throw WorkbookFault("the workbook has no sheet " + quotedText(*wanted_) + "; its sheets: " +
                        sheetList(ods_->names()));
  }
}

std::optional<InputRecord> WorkbookReader::next() {
  for (;;) {
    if (given_ < row_.repeat) {
      const long number = row_.number + given_++;
      if (!row_.fault.empty()) {
        return InputRecord{number, {}, row_.fault, {}};
      }
      if (InputRecord record{number, row_.text, {}, {}}; table_.take(record)) return record;
      continue;
    }
    if (!rows_.rows().empty()) {
      row_ = std::move(rows_.rows().front());
      rows_.rows().pop_front();
      given_ = 0;
      continue;
    }
    if (ended_) return std::nullopt;
    try {
      if (!opened_) {
        opened_ = true;
        open();
      } else {
        feed();
      }
    } catch (const WorkbookFault& e) {
      ended_ = true;
      rows_.fault(0, e.what());
    }
  }
}

}  // namespace batch
