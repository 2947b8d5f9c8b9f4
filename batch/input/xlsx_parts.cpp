/*
 * Follows an .xlsx archive from the package's relationships to the workbook's main part, and from
 * that part's own relationships to its sheets and shared strings. These small parts are each
 * parsed whole by a handler that collects into public members, read once the parse is over.
 * XlsxSheet is driven from outside instead: it turns the XML events of one sheet into cells and
 * row ends for a SheetRows. Its shared cells hold only an index, so the strings must be in place
 * before the sheet is parsed.
 */
#include "batch/input/xlsx_parts.h"

#include <charconv>
#include <map>

#include "batch/text/quoted_text.h"

namespace batch {

namespace {

// The most a cell's or a shared string's text holds; the rest is passed over.
constexpr std::size_t kMaxText = 32 * 1024;

// The limit is on the bytes held so far, as text can come in several pieces: with 32760 held, a
// piece of 20 gives its first 8.
void append(std::string& to, std::string_view text) {
  if (to.size() < kMaxText) to.append(text.substr(0, kMaxText - to.size()));
}

// Parses a whole small part with a handler.
void parse(ZipArchive& zip, const std::string& part, XmlHandler& handler) {
  XmlStream stream(handler, part);
  zip.read(part, [&](std::string_view piece) { stream.feed(piece, false); });
  // The pieces do not say which one is the last, so an empty one closes the document.
  stream.feed({}, true);
}

// A relationship's target as a part's name: relative to the folder of the
// part that points to it, or from the archive's root when it starts with
// '/'; empty when it climbs out of the archive.
std::string resolvedTarget(std::string_view folder, std::string_view target) {
  std::vector<std::string> parts;
  std::string_view path = target;
  if (path.starts_with('/')) {
    path.remove_prefix(1);
  } else {
    for (std::size_t at = 0; at < folder.size();) {
      const std::size_t slash = folder.find('/', at);
      const std::size_t end = slash == std::string_view::npos ? folder.size() : slash;
      if (end > at) parts.emplace_back(folder.substr(at, end - at));
      at = end + 1;
    }
  }
  // Runs once more when the path ends in '/', for an empty piece that is then passed over. From
  // the folder "xl", "../docs/a.xml" gives "docs/a.xml"; "../../x" takes "xl" away and then has
  // nothing left to take.
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t slash = path.find('/', at);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view piece = path.substr(at, end - at);
    if (piece == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.emplace_back(piece);
    }
    at = end + 1;
  }
  std::string name;
  for (const std::string& p : parts) name += (name.empty() ? "" : "/") + p;
  return name;
}

// The relationships of a part: by Id, its type's last word and its target.
struct Relationship {
  std::string type;
  std::string target;
};

class Relationships : public XmlHandler {
 public:
  std::map<std::string, Relationship> byId;
  std::string officeDocument;  // the target of the package's main part
  void start(XmlName name, XmlAttributes attributes) override {
    if (name.local != "Relationship") return;
    const std::optional<std::string_view> id = xmlAttribute(attributes, "Id");
    const std::optional<std::string_view> type = xmlAttribute(attributes, "Type");
    const std::optional<std::string_view> target = xmlAttribute(attributes, "Target");
    if (!id || !type || !target) return;
    std::string_view kind = *type;
    // The last word is the same in both namespaces of the format, so callers compare just that. A
    // type without '/' stays whole: npos + 1 wraps to 0.
    kind = kind.substr(kind.rfind('/') + 1);
    // A later relationship with the same Id replaces the earlier one, while officeDocument keeps
    // the first target found.
    byId[std::string(*id)] = {std::string(kind), std::string(*target)};
    if (kind == "officeDocument" && officeDocument.empty()) officeDocument = *target;
  }
  void end(XmlName) override {}
  void text(std::string_view) override {}
};

Relationships relationshipsOf(ZipArchive& zip, const std::string& part) {
  Relationships relationships;
  const std::size_t slash = part.rfind('/');
  // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels"; the empty part name
  // gives "_rels/.rels", those of the package itself. A part without such a file has none, which
  // is no fault here.
  const std::string rels = slash == std::string::npos ? "_rels/" + part + ".rels"
                                                      : part.substr(0, slash) + "/_rels/" +
                                                            part.substr(slash + 1) + ".rels";
  if (zip.has(rels)) parse(zip, rels, relationships);
  return relationships;
}

constexpr std::string_view kRelationshipsSpace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kStrictRelationshipsSpace =
    "http://purl.oclc.org/ooxml/officeDocument/relationships";

class WorkbookList : public XmlHandler {
 public:
  struct Listed {
    std::string name, id;
  };
  std::vector<Listed> sheets;
  void start(XmlName name, XmlAttributes attributes) override {
    if (name.local != "sheet") return;
    const std::optional<std::string_view> sheetName = xmlAttribute(attributes, "name");
    // Looked up by namespace, as the prefix is the file's own choice. A sheet without an id is
    // still listed, with an empty one, so that it keeps its place in the order.
    std::optional<std::string_view> id = xmlAttribute(attributes, kRelationshipsSpace, "id");
    if (!id) id = xmlAttribute(attributes, kStrictRelationshipsSpace, "id");
    if (sheetName) sheets.push_back({std::string(*sheetName), std::string(id.value_or(""))});
  }
  void end(XmlName) override {}
  void text(std::string_view) override {}
};

// The workbook's main part: the package's officeDocument, or its usual name.
std::string workbookPart(ZipArchive& zip) {
  const Relationships package = relationshipsOf(zip, "");
  std::string part = package.officeDocument.empty() ? std::string("xl/workbook.xml")
                                                    : resolvedTarget("", package.officeDocument);
  if (part.empty())
    throw WorkbookFault("the workbook's main part lies outside the workbook: not read");
  return part;
}

class SharedStrings : public XmlHandler {
 public:
  std::vector<std::string> strings;
  void start(XmlName name, XmlAttributes) override {
    if (name.local == "si") {
      // Added at the start of the item, even if no text follows: cells refer to strings by
      // position, so an item left out would shift all that come after it. Several runs of text in
      // one item join into one string.
      strings.emplace_back();
    } else if (name.local == "rPh") {
      ++phonetic_;
    } else if (name.local == "t") {
      inText_ = true;
    }
  }
  void end(XmlName name) override {
    if (name.local == "rPh") --phonetic_;
    if (name.local == "t") inText_ = false;
  }
  void text(std::string_view text) override {
    if (inText_ && phonetic_ == 0 && !strings.empty()) append(strings.back(), text);
  }

 private:
  bool inText_ = false;
  int phonetic_ = 0;
};

}  // namespace

std::vector<WorkbookSheet> xlsxSheets(ZipArchive& zip) {
  const std::string part = workbookPart(zip);
  if (!zip.has(part)) {
    throw WorkbookFault("a zip archive that is no workbook (it has no " + quotedText(part) +
                        "): rotaplan reads .xlsx and .ods workbooks, and text");
  }
  WorkbookList list;
  parse(zip, part, list);
  const Relationships relationships = relationshipsOf(zip, part);
  // The folder that relative targets start from: "xl" for "xl/workbook.xml", empty for a part at
  // the archive's root.
  const std::string folder =
      part.substr(0, part.rfind('/') == std::string::npos ? 0 : part.rfind('/'));
  std::vector<WorkbookSheet> sheets;
  for (const WorkbookList::Listed& listed : list.sheets) {
    WorkbookSheet sheet{listed.name, {}, {}};
    const auto found = relationships.byId.find(listed.id);
    // A sheet that cannot be located or is of another kind does not stop the list; it is returned
    // with its reason in `why`.
    if (found == relationships.byId.end()) {
      sheet.why = "the workbook does not say where the sheet is";
    } else if (found->second.type != "worksheet") {
      sheet.why = "it is a " + found->second.type + ", not a sheet of cells";
    } else {
      sheet.part = resolvedTarget(folder, found->second.target);
      if (sheet.part.empty()) {
        sheet.why = "its part " + quotedText(found->second.target) + " lies outside the workbook";
      }
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

std::vector<std::string> xlsxSharedStrings(ZipArchive& zip) {
  const std::string part = workbookPart(zip);
  const Relationships relationships = relationshipsOf(zip, part);
  const std::string folder =
      part.substr(0, part.rfind('/') == std::string::npos ? 0 : part.rfind('/'));
  std::string strings;
  for (const auto& [id, relationship] : relationships.byId) {
    // With more than one of this type, the last in the order of the Ids counts. A target outside
    // the archive gives an empty name, and so no strings.
    if (relationship.type == "sharedStrings") strings = resolvedTarget(folder, relationship.target);
  }
  if (strings.empty() || !zip.has(strings)) return {};
  SharedStrings handler;
  parse(zip, strings, handler);
  // The move is needed: a member of a local variable is not moved by a plain return, and the whole
  // table would be copied.
  return std::move(handler.strings);
}

// Both are held by reference and must outlive the handler.
XlsxSheet::XlsxSheet(const std::vector<std::string>& strings, SheetRows& rows)
    : strings_(strings), rows_(rows) {}

void XlsxSheet::start(XmlName name, XmlAttributes attributes) {
  const std::string_view local = name.local;
  if (local == "row") {
    long number = row_ + 1;
    if (const std::optional<std::string_view> r = xmlAttribute(attributes, "r")) {
      long given = 0;
      const auto [ptr, ec] = std::from_chars(r->data(), r->data() + r->size(), given);
      // A number is taken only when it is read whole and lies beyond the last row, so row numbers
      // always rise. After row 5, r="9" gives 9, while r="3" or r="7x" gives 6.
      if (ec == std::errc() && ptr == r->data() + r->size() && given > row_) number = given;
    }
    if (number > kSheetMaxRows)
      throw WorkbookFault("the sheet has rows beyond row " + std::to_string(kSheetMaxRows) +
                          ": the rest is not read");
    row_ = number;
    column_ = 0;
  } else if (local == "c") {
    inCell_ = true;
    type_ = CellType::number;
    // Both buffers still hold the text of the cell before, which a cell without a value would
    // otherwise repeat.
    value_.clear();
    inline_.clear();
    if (const std::optional<std::string_view> r = xmlAttribute(attributes, "r")) {
      // Without a readable reference the column stays where the last cell left it, one past its
      // own, or 0 at the start of a row.
      if (const std::optional<std::size_t> column = columnOfReference(*r)) column_ = *column;
    }
    if (const std::optional<std::string_view> t = xmlAttribute(attributes, "t")) {
      const std::string_view type = *t;
      type_ = type == "s"           ? CellType::shared
              : type == "inlineStr" ? CellType::inlineString
              : type == "b"         ? CellType::boolean
              : type == "n"         ? CellType::number
                                    : CellType::text;  // str, e, d: as they are stored
    }
  } else if (inCell_ && local == "v") {
    inValue_ = true;
  } else if (inCell_ && local == "is") {
    inInline_ = true;
  } else if (inInline_ && local == "rPh") {
    ++phonetic_;
  } else if (inInline_ && local == "t") {
    inText_ = true;
  }
}

void XlsxSheet::end(XmlName name) {
  const std::string_view local = name.local;
  if (local == "v") {
    inValue_ = false;
  } else if (local == "t") {
    inText_ = false;
  } else if (local == "rPh") {
    --phonetic_;
  } else if (local == "is") {
    inInline_ = false;
  } else if (local == "c" && inCell_) {
    inCell_ = false;
    std::string_view cell;
    if (type_ == CellType::shared) {
      std::size_t index = 0;
      const auto [ptr, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
      // An index that is no whole number or lies past the table leaves the cell empty: with 10
      // strings, "9" is the last that finds one. The cell is handed on all the same.
      if (ec == std::errc() && ptr == value_.data() + value_.size() && index < strings_.size()) {
        cell = strings_[index];
      }
    } else if (type_ == CellType::inlineString) {
      cell = inline_;
    } else if (type_ == CellType::boolean) {
      cell = value_ == "1" ? "TRUE" : value_ == "0" ? "FALSE" : std::string_view(value_);
    } else if (type_ == CellType::text) {
      cell = value_;
    } else if (!value_.empty()) {
      // Kept in a member because `cell` is only a view, and a string local to this branch would be
      // gone before the call below.
      number_ = numberOfCell(value_);
      cell = number_;
    }
    // The view may point into buffers that the next cell overwrites, so it holds good only until
    // then.
    rows_.cell(column_, cell);
    ++column_;
  } else if (local == "row") {
    rows_.endRow(row_);
  }
}

void XlsxSheet::text(std::string_view text) {
  // Text outside these elements is dropped, such as a formula's own, which leaves its cached value
  // as the cell's.
  if (inValue_) {
    append(value_, text);
  } else if (inText_ && phonetic_ == 0) {
    append(inline_, text);
  }
}

}  // namespace batch
