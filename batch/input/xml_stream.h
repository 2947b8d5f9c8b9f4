#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input/zip_archive.h"

// XML read as a stream of elements and text (through expat), a piece at a
// time, for the parts of a workbook: names with their namespaces, no
// document type (a workbook's parts never have one, so no entity can grow
// within them), and broken XML as a WorkbookFault. What a reader of a part
// is handed (XmlHandler) is the same from XmlScanner, the faster reader of
// plain XML in front of this one.
namespace batch {

// An element's or attribute's name: its namespace and its local name.
struct XmlName {
  std::string_view
      space;  // the namespace's URI, empty for none; read without namespaces, the prefix
  std::string_view local;
};

// An attribute as its element gives it: its name, and its value with its
// references replaced and its blanks made spaces. Without namespaces, the
// declarations (xmlns:p) are attributes too.
struct XmlAttribute {
  XmlName name;
  std::string_view value;
};

// An element's attributes in the order the element has them; valid for the
// call they are handed to.
using XmlAttributes = std::span<const XmlAttribute>;

// What the reader of a part does with what the stream finds. A text may
// come in any number of pieces, as the bytes arrive; its reader joins them.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void start(XmlName name, XmlAttributes attributes) = 0;
  virtual void end(XmlName name) = 0;
  virtual void text(std::string_view text) = 0;
};

// The name "URI|local" apart, or "prefix:local" read without namespaces.
XmlName xmlName(std::string_view name);

// The value of the first attribute named `local`, in any namespace or in
// `space` (inline: with the names known, the comparisons are written out).
inline std::optional<std::string_view> xmlAttribute(XmlAttributes attributes,
                                                    std::string_view local) {
  for (const XmlAttribute& a : attributes) {
    if (a.name.local == local) return a.value;
  }
  return std::nullopt;
}
inline std::optional<std::string_view> xmlAttribute(XmlAttributes attributes,
                                                    std::string_view space,
                                                    std::string_view local) {
  for (const XmlAttribute& a : attributes) {
    if (a.name.local == local && a.name.space == space) return a.value;
  }
  return std::nullopt;
}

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
