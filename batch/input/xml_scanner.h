#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input/xml_stream.h"

// A fast reader for the plain XML that a sheet's part is written in. It sits
// in front of expat (XmlStream) and does not replace it: expat still judges
// every document that is not plain, and writes every message about broken XML.
//
// The scanner reads this subset: an optional UTF-8 byte order mark; an XML
// declaration at the very start (version 1.0, optional encoding UTF-8,
// optional standalone); one root element; blanks around the root; start,
// end and empty-element tags whose names are ASCII (an optional prefix and
// a local name); attributes in either quote; text; the five predefined
// entities and character references to characters XML allows; and valid
// UTF-8 of such characters. It hands the handler what expat hands it for
// the same bytes. With namespaces it also reads declarations (xmlns,
// xmlns:p) and binds prefixes as expat does. At the first byte outside
// the subset it stops, and feed() says so: a document type or entity
// declaration, CDATA, a comment, a processing instruction, a carriage
// return in text or in a value, a name that is not ASCII, an unbound or
// reserved prefix, an attribute given twice, a tag or reference that is
// never closed, a mismatched end tag, text outside the root, or anything
// else that is not well-formed; and, to keep its own memory bounded, a tag
// of more than 1 MiB, more than 256 attributes or elements nested deeper
// than 256. From then on the caller reads the whole part again from its
// start with expat, which has the last word on the document. The subset
// is narrower than what expat reads, never wider: leaving a plain
// document to expat costs time, never a different result.
//
// Why the handler gets the same from both on every document the scanner
// reads to its end (the rule the workbook fuzzer checks on every input,
// against expat on the same bytes):
// - Every construct the scanner reads is well-formed XML that expat reads
//   the same way: names as written (with namespaces, "URI|local" as
//   xmlName splits it), attributes in the order written, declarations left
//   out with namespaces and kept without them, values and text with the
//   five entities and character references replaced, and tabs and line
//   feeds in values made spaces (the attribute-value normalisation).
//   Carriage returns, the one character expat changes in text, are outside
//   the subset.
// - Text is handed on in other pieces than expat uses; every reader of a
//   part joins text pieces (XmlHandler), so where the cuts fall does not
//   matter.
// - The scanner stops no later than expat finds a fault: at the first byte
//   that makes the bytes so far no longer the start of a document in the
//   subset, or, for what only a whole tag tells (an attribute twice, an
//   unbound prefix), at the tag's end, where expat tells it too. Before
//   that, every token it handed on is whole and well-formed, so expat hands
//   on the same events for those bytes, and a row ended by the scanner is
//   a row expat ends too. A token left unfinished at the end of a piece is
//   kept for the next piece; because it can still become a token of the
//   subset, expat has found no fault in those bytes either, so that a
//   fault of the archive in the next piece is the same fault for both.
// - A handler's throw passes through unchanged, at the same event where
//   expat's handler would throw.
namespace batch {

class XmlScanner {
 public:
  // namespaces: as XmlStream's (names as "URI|local", or by their prefixes).
  XmlScanner(XmlHandler& handler, bool namespaces);

  // Reads the next piece of the part (`last`: the part ends with it) and
  // hands the handler what it finds. Returns false once the part holds
  // something outside the subset: what the handler got until then is what
  // expat gives it for the same bytes, nothing more is read, and the part
  // is to be read again from its start with XmlStream. What a handler
  // throws passes through.
  bool feed(std::string_view piece, bool last);

 private:
  struct Decoded {  // a value with references or blanks replaced: where it is in decoded_
    std::size_t attribute, at, size;
  };
  struct Binding {  // a namespace declaration, for the element at `depth` and those inside it
    std::string prefix;
    std::string uri;
    std::size_t depth;
  };
  struct Open {              // an element not yet ended
    std::uint32_t nameAt;    // its raw name, in names_
    std::size_t colon;       // in it, or npos
    std::string_view space;  // with namespaces its URI, as its start gave it (in bindings_)
  };

  // Reads the tokens in [p, end), and gives back where the first that is
  // not whole starts; null (and outside_) at a byte outside the subset.
  const char* scan(const char* p, const char* end, bool last);
  const char* prolog(const char* p, const char* end);
  const char* tag(const char* p, const char* end);
  const char* startTag(const char* p, const char* end);
  const char* endTag(const char* p, const char* end);
  const char* text(const char* p, const char* end, bool last);
  const char* value(const char* p, const char* end, char quote, std::string_view& written);

  bool bindNamespaces();
  bool declare(std::string_view prefix, std::string_view uri);
  bool resolve(std::string_view& space, bool element) const;
  void unbind(std::size_t depth);
  const char* fail();

  XmlHandler& handler_;
  bool namespaces_;
  bool outside_ = false;
  int prologState_ =
      0;  // 0: at the start, 1: past a byte order mark, 2: past the declaration's place
  bool rootSeen_ = false;
  std::string carry_;  // the unfinished token at the end of the last piece
  std::string names_;  // the raw names of the open elements, one after another
  std::vector<Open> open_;
  std::deque<Binding> bindings_;  // a deque: a name's namespace stays where it is while in use
  const std::string* defaultSpace_ = nullptr;  // of the innermost xmlns="..."
  std::vector<XmlAttribute>
      attributes_;  // of the tag being read: first as written, then as handed on
  std::vector<Decoded> decoded_;
  std::string decodedText_;
  char reference_[4];  // a reference in text, replaced
};

}  // namespace batch
