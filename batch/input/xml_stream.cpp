/*
 * Feeds bytes to expat and turns its C callbacks into XmlHandler calls. The constructor registers
 * the callbacks with the Parser as their user data; whatever stops the parse from inside one is
 * noted there, XML_Parse then returns an error, and feed() picks the exception to throw from what
 * was noted.
 */
#include "batch/input/xml_stream.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <limits>

#include "batch/text/quoted_text.h"

namespace batch {

namespace {

constexpr char kSeparator = '|';

}  // namespace

struct XmlStream::Parser {
  XML_Parser parser = nullptr;
  XmlHandler* handler = nullptr;
  std::string doctype;  // set when the part has a document type
  std::exception_ptr thrown;  // by a handler: no exception crosses expat's C frames
  std::vector<XmlAttribute> attributes;  // of the element being started
  template <class F>
  void guarded(F&& f) {
    // Expat may still make a callback after XML_StopParser, such as the end of an empty element
    // whose start threw; the handler must not get it, and the first exception is the one kept.
    if (thrown) return;
    try {
      f();
    } catch (...) {
      thrown = std::current_exception();
      XML_StopParser(parser, XML_FALSE);
    }
  }
  ~Parser() {
    // Null when expat could not create the parser and the constructor threw.
    if (parser != nullptr) XML_ParserFree(parser);
  }
};

XmlName xmlName(std::string_view name) {
  std::size_t cut = name.find(kSeparator);
  // "r:id" gives space "r" and local "id"; both are views into `name`, so they live no longer than
  // it does.
  if (cut == std::string_view::npos) cut = name.find(':');  // read without namespaces
  if (cut == std::string_view::npos) return {{}, name};
  return {name.substr(0, cut), name.substr(cut + 1)};
}

XmlStream::XmlStream(XmlHandler& handler, std::string part, bool namespaces)
    : parser_(std::make_unique<Parser>()), part_(std::move(part)) {
  parser_->parser = namespaces ? XML_ParserCreateNS(nullptr, kSeparator) : XML_ParserCreate(nullptr);
  if (parser_->parser == nullptr) throw std::bad_alloc();
  parser_->handler = &handler;
  XML_SetUserData(parser_->parser, parser_.get());
  XML_SetElementHandler(
      parser_->parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* p = static_cast<Parser*>(data);
        p->guarded([&] {
          p->attributes.clear();
          // Expat's array alternates names and values and ends with a null.
          for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
            p->attributes.push_back({xmlName(a[0]), a[1]});
          }
          p->handler->start(xmlName(name), p->attributes);
        });
      },
      [](void* data, const XML_Char* name) {
        auto* p = static_cast<Parser*>(data);
        p->guarded([&] { p->handler->end(xmlName(name)); });
      });
  XML_SetCharacterDataHandler(parser_->parser, [](void* data, const XML_Char* text, int length) {
    auto* p = static_cast<Parser*>(data);
    p->guarded([&] { p->handler->text(std::string_view(text, static_cast<std::size_t>(length))); });
  });
  XML_SetStartDoctypeDeclHandler(
      parser_->parser, [](void* data, const XML_Char* name, const XML_Char*, const XML_Char*, int) {
        auto* parser = static_cast<Parser*>(data);
        parser->doctype = name;
        XML_StopParser(parser->parser, XML_FALSE);
      });
}

XmlStream::~XmlStream() = default;

void XmlStream::feed(std::string_view piece, bool last) {
  // An empty last piece still goes to expat once, so that it can report a document left
  // unfinished.
  while (!piece.empty() || last) {
    // XML_Parse takes an int length: 3,000,000,000 bytes go as 2,147,483,647 and then 852,516,353,
    // and only the second call may be marked final.
    const std::size_t size = std::min<std::size_t>(piece.size(), std::numeric_limits<int>::max());
    if (XML_Parse(parser_->parser, piece.data(), static_cast<int>(size), last && size == piece.size()) ==
        XML_STATUS_ERROR) {
      // Checked first, since after a stop expat's own error says only that parsing was aborted.
      if (parser_->thrown) std::rethrow_exception(parser_->thrown);
      if (!parser_->doctype.empty()) {
        throw WorkbookFault("the workbook's part " + quotedText(part_) +
                            " has a document type, which no workbook has: not read");
      }
      throw WorkbookFault("the workbook's part " + quotedText(part_) + " is broken XML (line " +
                          std::to_string(XML_GetCurrentLineNumber(parser_->parser)) + ": " +
                          XML_ErrorString(XML_GetErrorCode(parser_->parser)) + "): not read");
    }
    piece.remove_prefix(size);
    // Without this, `last` would keep the loop going on an empty piece.
    if (piece.empty()) return;
  }
}

}  // namespace batch
