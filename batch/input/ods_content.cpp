#include "batch/input/ods_content.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace batch {

namespace {

// The content is read without namespaces, by the prefixes every writer of
// OpenDocument gives them; the root element says they are these.
constexpr std::string_view kOffice = "office";
constexpr std::string_view kTable = "table";
constexpr std::string_view kText = "text";
// The declarations (xmlns:office="..."), by the prefix each declares.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSpaces = {{
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
}};

constexpr std::size_t kMaxText = 32 * 1024;

// A count attribute (number-rows-repeated, text:c): 1 when it is absent or
// no count; at most `most`.
long countOf(std::optional<std::string_view> value, long most) {
  if (!value) return 1;
  const std::string_view text = *value;
  long count = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec == std::errc::result_out_of_range) return most;
  if (ec != std::errc() || ptr != text.data() + text.size() || count < 1) return 1;
  return std::min(count, most);
}

}  // namespace

OdsContent::OdsContent(std::optional<std::string> sheet, SheetRows& rows)
    : wanted_(std::move(sheet)), rows_(rows) {}

void OdsContent::start(XmlName name, XmlAttributes attributes) {
  if (!rootSeen_) {
    rootSeen_ = true;
    for (const auto& [prefix, space] : kSpaces) {
      // xmlns:office, read without namespaces, is the prefix xmlns and the name office
      const std::optional<std::string_view> declared = xmlAttribute(attributes, "xmlns", prefix);
      if (!declared || *declared != space) {
        throw WorkbookFault("the spreadsheet's content does not declare the prefix " +
                            std::string(prefix) + " as OpenDocument does: not read");
      }
    }
  }
  if (name.space == kTable && name.local == "table") {
    ++tableDepth_;
    if (tableDepth_ > 1 || done_) return;
    const std::string named(xmlAttribute(attributes, kTable, "name").value_or(""));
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
    rowRepeat_ = countOf(xmlAttribute(attributes, kTable, "number-rows-repeated"), kSheetMaxRows);
    column_ = 0;
  } else if (name.space == kTable &&
             (name.local == "table-cell" || name.local == "covered-table-cell")) {
    inCell_ = true;
    cellRepeat_ = static_cast<std::size_t>(
        countOf(xmlAttribute(attributes, kTable, "number-columns-repeated"), 1L << 30));
    valueType_ = ValueType::none;
    value_.clear();
    text_.clear();
    paragraphs_ = 0;
    if (name.local == "covered-table-cell") return;  // under a merged cell: empty
    // The attribute that holds the value, by the type.
    std::string_view attribute;
    if (const std::optional<std::string_view> type =
            xmlAttribute(attributes, kOffice, "value-type")) {
      const std::string_view t = *type;
      if (t == "float" || t == "percentage" || t == "currency") {
        valueType_ = ValueType::number;
        attribute = "value";
      } else if (t == "boolean") {
        valueType_ = ValueType::boolean;
        attribute = "boolean-value";
      } else if (t == "date") {
        valueType_ = ValueType::asStored;
        attribute = "date-value";
      } else if (t == "time") {
        valueType_ = ValueType::asStored;
        attribute = "time-value";
      } else if (t == "string") {
        valueType_ = ValueType::string;
      } else if (!t.empty()) {
        valueType_ = ValueType::number;  // of no value attribute: no number
      }
    }
    if (!attribute.empty()) {
      if (const std::optional<std::string_view> value =
              xmlAttribute(attributes, kOffice, attribute)) {
        value_ = *value;
      }
    }
  } else if (inCell_ && name.space == kText && name.local == "p") {
    if (paragraphs_++ > 0 && text_.size() < kMaxText) text_ += '\n';
    ++inParagraph_;
  } else if (inCell_ && inParagraph_ > 0 && name.space == kText) {
    if (name.local == "s") {
      const long spaces = countOf(xmlAttribute(attributes, kText, "c"), 1000);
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
    std::string_view cell;
    if (valueType_ == ValueType::string) {
      cell = text_;
    } else if (valueType_ == ValueType::boolean) {
      cell = value_ == "true" ? "TRUE" : value_ == "false" ? "FALSE" : std::string_view(value_);
    } else if (valueType_ == ValueType::asStored) {
      cell = value_;
    } else if (valueType_ == ValueType::number) {
      number_ = numberOfCell(value_);
      cell = number_;
    }
    if (!cell.empty()) rows_.cell(column_, cell, cellRepeat_);
    // A string's text and a date's value are given up to the cell: an end
    // of a cell that no start matched (after a cell inside a cell) gives
    // none of them again.
    if (valueType_ == ValueType::string) text_.clear();
    if (valueType_ == ValueType::asStored) value_.clear();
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
