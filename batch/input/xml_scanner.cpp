#include "batch/input/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace batch {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// A tag longer than this, the nesting deeper, or a tag with more attributes
// is left to expat: the scanner's own memory stays bounded.
constexpr std::size_t kMaxToken = std::size_t{1} << 20;
constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kMaxAttributes = 256;
constexpr std::size_t kMaxDeclaration = 256;
constexpr std::string_view kXmlSpace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsSpace = "http://www.w3.org/2000/xmlns/";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a byte can be, for the scanner: ASCII only; every byte from 0x80 is
// read as UTF-8.
enum : unsigned char {
  kNameStart = 1,   // A-Z a-z _
  kNameChar = 2,    // and 0-9 - .
  kSpace = 4,       // the blanks of XML: space, tab, line feed, carriage return
  kTextPlain = 8,   // text that stands for itself: printable ASCII but < & ], and tab, line feed
  kValuePlain = 16  // the same in a value: printable ASCII but < & " '
};

constexpr std::array<unsigned char, 256> makeClasses() {
  std::array<unsigned char, 256> classes{};
  for (std::size_t b = 0x20; b < 0x7F; ++b) classes[b] = kTextPlain | kValuePlain;
  for (const unsigned char b : {'<', '&'}) classes[b] = 0;
  classes[']'] = kValuePlain;
  classes['"'] = kTextPlain;
  classes['\''] = kTextPlain;
  for (std::size_t b = 'a'; b <= 'z'; ++b) classes[b] |= kNameStart | kNameChar;
  for (std::size_t b = 'A'; b <= 'Z'; ++b) classes[b] |= kNameStart | kNameChar;
  for (std::size_t b = '0'; b <= '9'; ++b) classes[b] |= kNameChar;
  classes['_'] |= kNameStart | kNameChar;
  classes['-'] |= kNameChar;
  classes['.'] |= kNameChar;
  classes[' '] |= kSpace;
  classes['\t'] = kSpace | kTextPlain;
  classes['\n'] = kSpace | kTextPlain;
  classes['\r'] = kSpace;
  return classes;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

bool is(char c, unsigned char what) {
  return (kClasses[static_cast<unsigned char>(c)] & what) != 0;
}

// The length of the UTF-8 character at p when it is one that XML allows
// (no surrogate, no U+FFFE or U+FFFF, no overlong form); 0 when it is not;
// -1 when the bytes end before it does, after a start that can still be one.
int utf8Length(const char* p, const char* end) {
  const auto at = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p[i]); };
  const auto trail = [&](std::ptrdiff_t i, unsigned char low, unsigned char high) {
    return at(i) >= low && at(i) <= high;
  };
  const unsigned char lead = at(0);
  const std::ptrdiff_t left = end - p;
  int size = 0;
  unsigned char low = 0x80, high = 0xBF;  // of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below
    if (lead == 0xED) high = 0x9F;  // surrogates above
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF above
  } else {
    return 0;
  }
  for (std::ptrdiff_t i = 1; i < size; ++i) {
    if (i >= left) return -1;
    if (!(i == 1 ? trail(1, low, high) : trail(i, 0x80, 0xBF))) return 0;
  }
  if (lead == 0xEF && at(1) == 0xBF && (at(2) == 0xBE || at(2) == 0xBF)) return 0;
  return size;
}

// True for the characters XML allows (its Char), but 0x7F, which the
// scanner leaves to expat.
bool isXmlChar(std::uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code < 0x7F) ||
         (code >= 0x80 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
         (code >= 0x10000 && code <= 0x10FFFF);
}

int utf8Encode(std::uint32_t code, char* out) {
  const auto byte = [](std::uint32_t b) {
    return static_cast<char>(static_cast<unsigned char>(b));
  };
  if (code < 0x80) {
    out[0] = byte(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = byte(0xC0 | (code >> 6));
    out[1] = byte(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = byte(0xE0 | (code >> 12));
    out[1] = byte(0x80 | ((code >> 6) & 0x3F));
    out[2] = byte(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | (code >> 18));
  out[1] = byte(0x80 | ((code >> 12) & 0x3F));
  out[2] = byte(0x80 | ((code >> 6) & 0x3F));
  out[3] = byte(0x80 | (code & 0x3F));
  return 4;
}

// The reference at p ('&'): its length, with the character it stands for
// in `out` (UTF-8, `size` bytes); 0 when it is none the scanner reads (an
// entity of a document type, a character XML does not allow, a reference
// of more than seven digits); -1 when the bytes end before it does, after
// a start that can still be one.
int reference(const char* p, const char* end, char* out, int& size) {
  const char* q = p + 1;
  if (q == end) return -1;
  if (*q == '#') {
    ++q;
    if (q == end) return -1;
    const bool hex = *q == 'x';
    if (hex) ++q;
    std::uint32_t code = 0;
    int digits = 0;
    for (;; ++q) {
      if (q == end) return -1;
      int digit = -1;
      if (*q >= '0' && *q <= '9') {
        digit = *q - '0';
      } else if (hex && *q >= 'a' && *q <= 'f') {
        digit = *q - 'a' + 10;
      } else if (hex && *q >= 'A' && *q <= 'F') {
        digit = *q - 'A' + 10;
      }
      if (digit < 0) break;
      if (++digits > 7) return 0;
      code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
    }
    if (digits == 0 || *q != ';' || !isXmlChar(code)) return 0;
    size = utf8Encode(code, out);
    return static_cast<int>(q + 1 - p);
  }
  static constexpr std::array<std::pair<std::string_view, char>, 5> kEntities = {
      {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}}};
  const std::string_view rest(q, static_cast<std::size_t>(end - q));
  bool started = false;  // the bytes end inside one of them
  for (const auto& [name, character] : kEntities) {
    if (rest.starts_with(name)) {
      out[0] = character;
      size = 1;
      return static_cast<int>(name.size() + 1);
    }
    started = started || (rest.size() < name.size() && name.starts_with(rest));
  }
  return started ? -1 : 0;
}

// The first byte from p on that is no blank, spaces eight at a time: a
// part may end in many.
const char* skipSpaces(const char* p, const char* end) {
  constexpr std::uint64_t kEightSpaces = 0x2020202020202020;
  for (std::uint64_t eight = 0; end - p >= 8; p += 8) {
    std::memcpy(&eight, p, 8);
    if (eight != kEightSpaces) break;
  }
  while (p != end && is(*p, kSpace)) ++p;
  return p;
}

}  // namespace

XmlScanner::XmlScanner(XmlHandler& handler, bool namespaces)
    : handler_(handler), namespaces_(namespaces) {}

const char* XmlScanner::fail() {
  outside_ = true;
  return nullptr;
}

bool XmlScanner::feed(std::string_view piece, bool last) {
  if (outside_) return false;
  const char* p = piece.data();
  const char* const end = p + piece.size();
  if (!carry_.empty()) {
    // The token left unfinished, with as much of this piece as finishes
    // it: a tag up to a '>' (the next one, when the first is in a value),
    // anything else (a reference, a character, the start) within a few bytes.
    const bool inTag = carry_[0] == '<';
    std::string joined = carry_;
    std::size_t taken = 0;
    for (;;) {
      std::size_t take = piece.size();
      if (inTag && taken < piece.size()) {
        const void* close = std::memchr(p + taken, '>', piece.size() - taken);
        if (close != nullptr)
          take = static_cast<std::size_t>(static_cast<const char*>(close) - p) + 1;
      } else {
        take = std::min(piece.size(), std::max<std::size_t>(16, 2 * taken));
      }
      joined.append(p + taken, take - taken);
      taken = take;
      const bool whole = taken == piece.size();
      const char* stop = scan(joined.data(), joined.data() + joined.size(), last && whole);
      if (stop == nullptr) return false;
      const auto used = static_cast<std::size_t>(stop - joined.data());
      if (used >= carry_.size()) {  // the token is whole: the rest is read from the piece
        p += used - carry_.size();
        carry_.clear();
        break;
      }
      if (joined.size() > kMaxToken) {
        outside_ = true;
        return false;
      }
      if (whole) {
        carry_ = joined.substr(used);
        return true;
      }
    }
  }
  const char* stop = scan(p, end, last);
  if (stop == nullptr) return false;
  if (stop != end) {
    carry_.assign(stop, end);
    if (carry_.size() > kMaxToken) outside_ = true;
  }
  // At the end, the root is to be whole.
  if (last && !(rootSeen_ && open_.empty() && carry_.empty())) outside_ = true;
  return !outside_;
}

const char* XmlScanner::scan(const char* p, const char* end, bool last) {
  if (prologState_ < 2) {
    p = prolog(p, end);
    if (p == nullptr) return nullptr;
    if (prologState_ < 2) return last ? fail() : p;
  }
  while (p < end) {
    if (*p == '<') {
      const char* next = tag(p, end);
      if (next == nullptr) return outside_ || last ? fail() : p;
      p = next;
    } else if (open_.empty()) {
      if (!is(*p, kSpace)) return fail();  // text outside the root
      p = skipSpaces(p + 1, end);
    } else {
      const char* next = text(p, end, last);
      if (next == nullptr) return nullptr;
      if (next != end && *next != '<')
        return last ? fail() : next;  // a reference or character unfinished
      p = next;
    }
  }
  return p;
}

// The byte order mark and the XML declaration, where they may stand:
// gives back where they end; the place of an unfinished one (the state
// stays); or null at one the scanner does not read.
const char* XmlScanner::prolog(const char* p, const char* end) {
  const auto left = static_cast<std::size_t>(end - p);
  if (left == 0) return p;
  if (prologState_ == 0) {
    const std::size_t n = std::min(left, kByteOrderMark.size());
    if (std::string_view(p, n) == kByteOrderMark.substr(0, n)) {
      if (n < kByteOrderMark.size()) return p;
      p += n;
    }
    prologState_ = 1;
    if (p == end) return p;
  }
  const std::string_view rest(p, static_cast<std::size_t>(end - p));
  if (!rest.starts_with("<?")) {
    if (rest.size() == 1 && rest[0] == '<') return p;
    prologState_ = 2;
    return p;
  }
  constexpr std::string_view kStart = "<?xml";
  const std::size_t close = rest.find("?>");
  if (close == npos) {
    // Unfinished: still the start of a declaration, of printable ASCII?
    if (rest.size() > kMaxDeclaration) return fail();
    if (!kStart.starts_with(rest.substr(0, kStart.size()))) return fail();
    if (rest.size() > kStart.size() && !is(rest[kStart.size()], kSpace)) return fail();
    for (const char c : rest) {
      if (!is(c, kSpace) && (c < 0x20 || c > 0x7E)) return fail();
    }
    return p;
  }
  std::string_view declaration = rest.substr(0, close);
  if (!declaration.starts_with(kStart)) return fail();  // another processing instruction
  declaration.remove_prefix(kStart.size());
  const auto blanks = [&] {
    std::size_t n = 0;
    while (n < declaration.size() && is(declaration[n], kSpace)) ++n;
    declaration.remove_prefix(n);
    return n > 0;
  };
  // A pseudo-attribute: 1 when read, 0 when it is not this one, -1 when it is broken.
  const auto pseudo = [&](std::string_view name, auto allowed) {
    if (!declaration.starts_with(name)) return 0;
    declaration.remove_prefix(name.size());
    blanks();
    if (!declaration.starts_with('=')) return -1;
    declaration.remove_prefix(1);
    blanks();
    if (declaration.empty() || (declaration[0] != '"' && declaration[0] != '\'')) return -1;
    const char quote = declaration[0];
    const std::size_t shut = declaration.find(quote, 1);
    if (shut == npos || !allowed(declaration.substr(1, shut - 1))) return -1;
    declaration.remove_prefix(shut + 1);
    return 1;
  };
  if (!blanks() || pseudo("version", [](std::string_view v) { return v == "1.0"; }) != 1) {
    return fail();
  }
  bool blank = blanks();
  if (blank) {
    const int read =
        pseudo("encoding", [](std::string_view v) { return v == "UTF-8" || v == "utf-8"; });
    if (read < 0) return fail();
    if (read > 0) blank = blanks();
  }
  if (blank) {
    const int read =
        pseudo("standalone", [](std::string_view v) { return v == "yes" || v == "no"; });
    if (read < 0) return fail();
    if (read > 0) blanks();
  }
  if (!declaration.empty()) return fail();
  prologState_ = 2;
  return p + close + 2;
}

const char* XmlScanner::tag(const char* p, const char* end) {
  if (end - p < 2) return nullptr;
  // Outside the root only the root's own start: a second root, or an end
  // tag there, is refused by expat at once.
  if (open_.empty() && (rootSeen_ || p[1] == '/')) return fail();
  if (p[1] == '/') return end - p < 3 ? nullptr : endTag(p, end);
  if (!is(p[1], kNameStart)) return fail();  // <! <? and what is no name
  return startTag(p, end);
}

namespace {

// The name at p (before end): an ASCII name, with at most one colon
// between two parts. Gives back the byte after it, null when the bytes end
// first; `colon` is where its colon is, if it has one. A byte after it
// that is no blank, '=', '/' or '>' is for the caller to refuse. `bad` is
// set for a name the scanner does not read.
const char* nameAt(const char* p, const char* end, std::size_t& colon, bool& bad) {
  const char* q = p;
  if (!is(*q, kNameStart)) {
    bad = true;
    return nullptr;
  }
  for (++q; q != end && is(*q, kNameChar);) ++q;
  if (q == end) return nullptr;
  if (*q != ':') return q;
  colon = static_cast<std::size_t>(q - p);
  if (++q == end) return nullptr;
  if (!is(*q, kNameStart)) {
    bad = true;
    return nullptr;
  }
  for (++q; q != end && is(*q, kNameChar);) ++q;
  return q == end ? nullptr : q;
}

const char* skipBlanks(const char* p, const char* end) {
  while (p != end && is(*p, kSpace)) ++p;
  return p;
}

}  // namespace

const char* XmlScanner::startTag(const char* p, const char* end) {
  std::size_t colon = npos;
  bool bad = false;
  const char* q = nameAt(p + 1, end, colon, bad);
  if (q == nullptr) return bad ? fail() : nullptr;
  const std::string_view raw(p + 1, static_cast<std::size_t>(q - p - 1));
  attributes_.clear();
  decoded_.clear();
  decodedText_.clear();
  std::uint64_t seen = 0;  // the attributes' names by a hash: a name twice sets a bit twice
  bool twice = false;
  bool prefixes = false;  // an attribute has a prefix (a declaration, with namespaces)
  bool empty = false;
  for (;;) {
    const char* blank = q;
    q = skipBlanks(q, end);
    if (q == end) return nullptr;
    if (*q == '>') {
      ++q;
      break;
    }
    if (*q == '/') {
      if (q + 1 == end) return nullptr;
      if (q[1] != '>') return fail();
      q += 2;
      empty = true;
      break;
    }
    if (q == blank || attributes_.size() == kMaxAttributes) return fail();
    std::size_t attributeColon = npos;
    const char* at = q;
    q = nameAt(q, end, attributeColon, bad);
    if (q == nullptr) return bad ? fail() : nullptr;
    const std::string_view name(at, static_cast<std::size_t>(q - at));
    q = skipBlanks(q, end);
    if (q == end) return nullptr;
    if (*q != '=') return fail();
    q = skipBlanks(q + 1, end);
    if (q == end) return nullptr;
    if (*q != '"' && *q != '\'') return fail();
    const std::size_t before = decoded_.size();
    std::string_view written;
    q = value(q + 1, end, *q, written);
    if (q == nullptr) return nullptr;
    const std::uint64_t bit = std::uint64_t{1}
                              << ((name.size() * 7 + static_cast<unsigned char>(name.front()) * 3 +
                                   static_cast<unsigned char>(name.back())) &
                                  63);
    twice = twice || (seen & bit) != 0;
    seen |= bit;
    if (decoded_.size() != before) decoded_.back().attribute = attributes_.size();
    if (attributeColon == npos) {
      prefixes = prefixes || (namespaces_ && name == "xmlns");
      attributes_.push_back({{{}, name}, written});
    } else {
      prefixes = true;
      attributes_.push_back(
          {{name.substr(0, attributeColon), name.substr(attributeColon + 1)}, written});
    }
  }
  // The tag is whole: the scanner reads it, or leaves the part to expat,
  // before the handler hears of it.
  if (open_.size() == kMaxDepth) return fail();
  for (const Decoded& d : decoded_) {
    attributes_[d.attribute].value = std::string_view(decodedText_).substr(d.at, d.size);
  }
  if (twice) {  // an attribute given twice (by the names as written)
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
      for (std::size_t j = i + 1; j < attributes_.size(); ++j) {
        if (attributes_[i].name.local == attributes_[j].name.local &&
            attributes_[i].name.space == attributes_[j].name.space) {
          return fail();
        }
      }
    }
  }
  const std::size_t depth = open_.size() + 1;
  if (namespaces_ && prefixes && !bindNamespaces()) return fail();
  XmlName element{{}, raw};
  if (colon != npos) element = {raw.substr(0, colon), raw.substr(colon + 1)};
  if (namespaces_ && !resolve(element.space, true)) return fail();
  rootSeen_ = true;
  handler_.start(element, attributes_);
  if (empty) {
    handler_.end(element);
    unbind(depth);
  } else {
    open_.push_back({static_cast<std::uint32_t>(names_.size()), colon, element.space});
    names_ += raw;
  }
  return q;
}

// With namespaces: the tag's declarations bound (for it and the elements
// inside it) and left out of its attributes, and the prefixes of the others
// made their URIs; false at a declaration expat refuses or the scanner
// leaves to it, an unbound prefix, or two attributes that are one name in
// their namespaces (a:x and b:x, a and b bound to one URI).
bool XmlScanner::bindNamespaces() {
  const std::size_t depth = open_.size() + 1;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < attributes_.size(); ++i) {
    const XmlAttribute a = attributes_[i];
    if (a.name.space == "xmlns") {
      if (!declare(a.name.local, a.value)) return false;
    } else if (a.name.space.empty() && a.name.local == "xmlns") {
      if (!declare({}, a.value)) return false;
    } else {
      attributes_[kept++] = a;
    }
  }
  attributes_.resize(kept);
  for (Binding& b : bindings_) {
    if (b.depth == depth && b.prefix.empty()) defaultSpace_ = &b.uri;
  }
  std::size_t prefixed = 0;
  for (XmlAttribute& a : attributes_) {
    if (a.name.space.empty()) continue;
    if (!resolve(a.name.space, false)) return false;
    ++prefixed;
  }
  if (prefixed < 2) return true;
  for (std::size_t i = 0; i < attributes_.size(); ++i) {
    for (std::size_t j = i + 1; j < attributes_.size(); ++j) {
      if (attributes_[i].name.local == attributes_[j].name.local &&
          attributes_[i].name.space == attributes_[j].name.space) {
        return false;
      }
    }
  }
  return true;
}

// A declaration (xmlns="URI", xmlns:p="URI") for the element being
// started, as expat takes it; false for one it refuses (a reserved prefix
// or URI, a prefix made undeclared) or one the scanner leaves to it (a
// URI of other than printable ASCII, or with expat's separator in it).
bool XmlScanner::declare(std::string_view prefix, std::string_view uri) {
  if (prefix == "xml" || prefix == "xmlns" || uri == kXmlSpace || uri == kXmlnsSpace) return false;
  if (!prefix.empty() && uri.empty()) return false;
  for (const char c : uri) {
    if (c < 0x21 || c > 0x7E || c == '|') return false;
  }
  bindings_.push_back({std::string(prefix), std::string(uri), open_.size() + 1});
  return true;
}

// With namespaces, a name's prefix (`space`, as written) made its URI, as
// expat gives it: an element without a prefix in the default namespace,
// an attribute without one in none. False for an unbound prefix.
bool XmlScanner::resolve(std::string_view& space, bool element) const {
  if (space.empty()) {
    if (element && defaultSpace_ != nullptr) space = *defaultSpace_;
    return true;
  }
  if (space == "xml") {
    space = kXmlSpace;
    return true;
  }
  for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b) {
    if (b->prefix == space) {
      space = b->uri;
      return true;
    }
  }
  return false;
}

// The declarations of the element at `depth` go out of scope.
void XmlScanner::unbind(std::size_t depth) {
  if (bindings_.empty() || bindings_.back().depth != depth) return;
  while (!bindings_.empty() && bindings_.back().depth == depth) bindings_.pop_back();
  defaultSpace_ = nullptr;
  for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b) {
    if (b->prefix.empty()) {
      defaultSpace_ = &b->uri;
      break;
    }
  }
}

const char* XmlScanner::endTag(const char* p, const char* end) {
  // Its name is to be the open element's, as written: compared, and so
  // read as that one was.
  const std::string_view open = std::string_view(names_).substr(open_.back().nameAt);
  const char* q = p + 2;
  const auto left = static_cast<std::size_t>(end - q);
  if (left <= open.size()) {
    if (open.starts_with(std::string_view(q, left))) return nullptr;
    return fail();
  }
  if (std::memcmp(q, open.data(), open.size()) != 0) return fail();
  q += open.size();
  if (is(*q, kNameChar) || *q == ':') return fail();  // a longer name
  q = skipBlanks(q, end);
  if (q == end) return nullptr;
  if (*q != '>') return fail();
  const std::size_t colon = open_.back().colon;
  XmlName name{{}, open};
  if (colon != npos) name = {open.substr(0, colon), open.substr(colon + 1)};
  if (namespaces_) name.space = open_.back().space;
  handler_.end(name);
  unbind(open_.size());
  names_.resize(open_.back().nameAt);
  open_.pop_back();
  return q + 1;
}

const char* XmlScanner::text(const char* p, const char* end, bool last) {
  const char* from = p;  // of the text not yet handed on
  const auto handOn = [&] {
    if (p != from) handler_.text(std::string_view(from, static_cast<std::size_t>(p - from)));
  };
  for (;;) {
    while (p != end && is(*p, kTextPlain)) ++p;
    if (p == end || *p == '<') break;
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) {
      const int size = utf8Length(p, end);
      if (size == 0) return fail();
      if (size < 0) break;
      p += size;
    } else if (c == ']') {  // "]]>" stands in no text
      if (end - p >= 3 || last) {
        if (end - p >= 3 && p[1] == ']' && p[2] == '>') return fail();
      } else if (end - p == 1 || p[1] == ']') {
        break;  // the next piece says
      }
      ++p;
    } else if (c == '&') {
      int size = 0;
      const int length = reference(p, end, reference_, size);
      if (length == 0) return fail();
      if (length < 0) break;
      handOn();
      handler_.text(std::string_view(reference_, static_cast<std::size_t>(size)));
      p += length;
      from = p;
    } else {
      return fail();  // a carriage return, a control character
    }
  }
  handOn();
  return p;
}

// A value up to its closing quote: as written (`written`), or with what it
// replaces in decodedText_ (a new entry of decoded_). Gives back the byte
// after the quote.
const char* XmlScanner::value(const char* p, const char* end, char quote,
                              std::string_view& written) {
  const char* const start = p;
  const char* from = p;  // of the value not yet copied, once it is copied
  bool copied = false;
  for (;;) {
    while (p != end && is(*p, kValuePlain)) ++p;
    if (p == end) return nullptr;
    if (*p == quote) break;
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\'') {
      ++p;
      continue;
    }
    if (c >= 0x80) {
      const int size = utf8Length(p, end);
      if (size == 0) return fail();
      if (size < 0) return nullptr;
      p += size;
      continue;
    }
    if (c != '\t' && c != '\n' && c != '&')
      return fail();  // <, a carriage return, a control character
    if (!copied) {
      copied = true;
      decoded_.push_back({0, decodedText_.size(), 0});
    }
    decodedText_.append(from, p);
    if (c == '&') {
      int size = 0;
      const int length = reference(p, end, reference_, size);
      if (length == 0) return fail();
      if (length < 0) return nullptr;
      decodedText_.append(reference_, static_cast<std::size_t>(size));
      p += length;
    } else {
      decodedText_ += ' ';  // a blank in a value is a space
      ++p;
    }
    from = p;
  }
  if (copied) {
    decodedText_.append(from, p);
    decoded_.back().size = decodedText_.size() - decoded_.back().at;
  } else {
    written = std::string_view(start, static_cast<std::size_t>(p - start));
  }
  return p + 1;
}

}  // namespace batch
