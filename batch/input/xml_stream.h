#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "batch/input/zip_archive.h"

// XML read as a stream of elements and text (through expat), a piece at a
// time, for the parts of a workbook: names with their namespaces, no
// document type (a workbook's parts never have one, so no entity can grow
// within them), and broken XML as a WorkbookFault.
namespace batch {

// An element's or attribute's name: its namespace and its local name.
struct XmlName {
  std::string_view space;  // the namespace's URI, empty for none; read without namespaces, the prefix
  std::string_view local;
};

// What the reader of a part does with what the stream finds.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // attributes: name, value, name, value, ..., nullptr, as expat gives them
  // (names as "URI|local").
  virtual void start(XmlName name, const char** attributes) = 0;
  virtual void end(XmlName name) = 0;
  virtual void text(std::string_view text) = 0;
};

// The name "URI|local" apart, or "prefix:local" read without namespaces.
XmlName xmlName(const char* name);

// The value of the attribute named `local` in the namespace `space` (any
// namespace when `space` is null), or null.
const char* xmlAttribute(const char** attributes, std::string_view local,
                         const char* space = nullptr);

class XmlStream {
 public:
  // part: the name of the part, for messages. Without `namespaces` the
  // names are given with their prefixes (expat reads a part so in half the
  // time): for a part whose reader checks that its prefixes are the usual
  // ones.
  XmlStream(XmlHandler& handler, std::string part, bool namespaces = true);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Reads the next piece; `last` at the end of the part. Broken XML is a
  // WorkbookFault; so is what a handler throws as one.
  void feed(std::string_view piece, bool last);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
  std::string part_;
};

}  // namespace batch
