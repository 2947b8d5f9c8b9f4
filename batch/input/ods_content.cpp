#include "batch/input/ods_content.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace batch {

namespace {

// The content is read without namespaces, by the prefixes every writer of
// OpenDocument gives them; the root element says they are these.
constexpr const char* kOffice = "office";
constexpr const char* kTable = "table";
constexpr const char* kText = "text";
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSpaces = {{
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
}};

constexpr std::size_t kMaxText = 32 * 1024;

// A count attribute (number-rows-repeated, text:c): 1 when it is absent or
// no count; at most `most`.
long countOf(const char* value, long most) {
  if (value == nullptr) return 1;
  const std::string_view text(value);
  long count = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec == std::errc::result_out_of_range) return most;
  if (ec != std::errc() || ptr != text.data() + text.size() || count < 1) return 1;
  return std::min(count, most);
}

}  // namespace

OdsContent::OdsContent(std::optional<std::string> sheet, SheetRows& rows)
    : wanted_(std::move(sheet)), rows_(rows) {}

void OdsContent::start(XmlName name, const char** attributes) {
  if (!rootSeen_) {
    rootSeen_ = true;
    for (const auto& [prefix, space] : kSpaces) {
      const char* declared = nullptr;
      for (const char** a = attributes; a[0] != nullptr; a += 2) {
        if (a[0] == prefix) declared = a[1];
      }
      if (declared == nullptr || declared != space) {
        throw WorkbookFault("the spreadsheet's content does not declare the prefix " +
                            std::string(prefix.substr(6)) + " as OpenDocument does: not read");
      }
    }
  }
  if (name.space == kTable && name.local == "table") {
    ++tableDepth_;
    if (tableDepth_ > 1 || done_) return;
    const char* tableName = xmlAttribute(attributes, "name", kTable);
    const std::string named = tableName != nullptr ? tableName : "";
    names_.push_back(named);
    if (!chosen_ && (!wanted_ || *wanted_ == named)) {
      chosen_ = named;
      reading_ = true;
    }
    return;
  }
  if (!reading_ || tableDepth_ != 1) return;
  if (name.space == kOffice && name.local == "annotation") {
    ++annotation_;
  } else if (annotation_ > 0) {
    return;
  } else if (name.space == kTable && name.local == "table-row") {
    rowRepeat_ = countOf(xmlAttribute(attributes, "number-rows-repeated", kTable), kSheetMaxRows);
    column_ = 0;
  } else if (name.space == kTable &&
             (name.local == "table-cell" || name.local == "covered-table-cell")) {
    inCell_ = true;
    cellRepeat_ = static_cast<std::size_t>(countOf(
        xmlAttribute(attributes, "number-columns-repeated", kTable), 1L << 30));
    valueType_.clear();
    value_.clear();
    text_.clear();
    paragraphs_ = 0;
    if (name.local == "covered-table-cell") return;  // under a merged cell: empty
    if (const char* type = xmlAttribute(attributes, "value-type", kOffice)) valueType_ = type;
    const char* attribute = nullptr;
    if (valueType_ == "float" || valueType_ == "percentage" || valueType_ == "currency") {
      attribute = "value";
    } else if (valueType_ == "boolean") {
      attribute = "boolean-value";
    } else if (valueType_ == "date") {
      attribute = "date-value";
    } else if (valueType_ == "time") {
      attribute = "time-value";
    }
    if (attribute != nullptr) {
      if (const char* value = xmlAttribute(attributes, attribute, kOffice)) value_ = value;
    }
  } else if (inCell_ && name.space == kText && name.local == "p") {
    if (paragraphs_++ > 0 && text_.size() < kMaxText) text_ += '\n';
    ++inParagraph_;
  } else if (inCell_ && inParagraph_ > 0 && name.space == kText) {
    if (name.local == "s") {
      const long spaces = countOf(xmlAttribute(attributes, "c", kText), 1000);
      if (text_.size() < kMaxText) text_.append(static_cast<std::size_t>(spaces), ' ');
    } else if (name.local == "tab") {
      text_ += '\t';
    } else if (name.local == "line-break") {
      text_ += '\n';
    }
  }
}

void OdsContent::end(XmlName name) {
  if (name.space == kTable && name.local == "table") {
    if (tableDepth_-- == 1 && reading_) {
      reading_ = false;
      done_ = true;
    }
    return;
  }
  if (!reading_ || tableDepth_ != 1) return;
  if (name.space == kOffice && name.local == "annotation") {
    --annotation_;
  } else if (annotation_ > 0) {
    return;
  } else if (name.space == kText && name.local == "p") {
    --inParagraph_;
  } else if (name.space == kTable &&
             (name.local == "table-cell" || name.local == "covered-table-cell")) {
    inCell_ = false;
    std::string cell;
    if (valueType_ == "string") {
      cell = std::move(text_);
    } else if (valueType_ == "boolean") {
      cell = value_ == "true" ? "TRUE" : value_ == "false" ? "FALSE" : value_;
    } else if (valueType_ == "date" || valueType_ == "time") {
      cell = std::move(value_);
    } else if (!valueType_.empty()) {
      cell = numberOfCell(value_);
    }
    if (!cell.empty()) rows_.cell(column_, std::move(cell), cellRepeat_);
    column_ = cellRepeat_ > (1u << 30) - column_ ? (1u << 30) : column_ + cellRepeat_;
  } else if (name.space == kTable && name.local == "table-row") {
    // The empty rows a sheet is filled up with may reach its last row; no
    // row is read beyond it.
    const long repeat = std::min(rowRepeat_, kSheetMaxRows - row_);
    rows_.endRow(row_ + 1, repeat);
    row_ += std::max(repeat, 0L);
  }
}

void OdsContent::text(std::string_view text) {
  if (inCell_ && inParagraph_ > 0 && annotation_ == 0 && text_.size() < kMaxText) {
    text_.append(text.substr(0, kMaxText - text_.size()));
  }
}

}  // namespace batch
