/*
 * Feeds the same pieces of XML to the scanner and to expat, lets each write what it hands on into
 * a log of its own, and compares the logs as text. If the scanner reaches the end, the logs must
 * be equal; if it gives up earlier, its log up to the last tag must be the start of expat's.
 */
#include "tests/fuzz/xml_check.h"

#include "batch/input/xml_scanner.h"
#include "batch/input/xml_stream.h"

namespace fuzz {

namespace {

// What a handler hears, one event a line: "(" a start with its attributes,
// ")" an end, "T" text (its pieces joined); line ends and backslashes in
// values and text escaped.
class Recorder : public batch::XmlHandler {
 public:
  std::string log;
  std::size_t tags = 0;  // the length of the log up to its last start or end
  void start(batch::XmlName name, batch::XmlAttributes attributes) override {
    log += "\n(";
    named(name);
    for (const batch::XmlAttribute& a : attributes) {
      log += ' ';
      named(a.name);
      log += '=';
      escaped(a.value);
    }
    tags = log.size();
  }
  void end(batch::XmlName name) override {
    log += "\n)";
    named(name);
    tags = log.size();
  }
  void text(std::string_view text) override {
    if (text.empty()) {
      log += "\n(an empty text)";
      return;
    }
    // A text may come in several pieces; "T" is written just for one that directly follows a tag,
    // where the log is still as long as `tags`.
    if (log.size() == tags) log += "\nT";
    escaped(text);
  }

 private:
  void named(batch::XmlName name) {
    log.append(name.space);
    log += '|';
    log.append(name.local);
  }
  void escaped(std::string_view text) {
    for (const char c : text) {
      if (c == '\n') {
        log += "\\n";
      } else if (c == '\\') {
        log += "\\\\";
      } else {
        log += c;
      }
    }
  }
};

}  // namespace

std::string xmlScannerDifference(std::string_view xml, bool namespaces, std::size_t piece) {
  // One byte more than the input makes the first piece also the last, even for empty input. Ten
  // bytes in pieces of 5 end with an empty third piece.
  if (piece == 0) piece = xml.size() + 1;
  Recorder scanned, parsed;
  batch::XmlScanner scanner(scanned, namespaces);
  batch::XmlStream stream(parsed, "part", namespaces);
  bool scanning = true;
  std::string fault;
  for (std::size_t at = 0;; at += piece) {
    const std::string_view chunk = at < xml.size() ? xml.substr(at, piece) : std::string_view();
    const bool last = at + piece > xml.size();
    // Once the scanner has given up it is not fed again, while expat reads on.
    if (scanning) scanning = scanner.feed(chunk, last);
    try {
      stream.feed(chunk, last);
    } catch (const batch::WorkbookFault& e) {
      fault = e.what();
    }
    if (!fault.empty() && scanning) {
      return "the scanner took a piece in which expat found a fault (" + fault + ")";
    }
    if (!fault.empty() || last) break;
  }
  if (scanning) {
    if (scanned.log != parsed.log) {
      return "the scanner read the part otherwise than expat:" + scanned.log +
             "\nexpat:" + parsed.log;
    }
    return {};
  }
  // The scanner may stop in the middle of a text, so what follows its last tag is not compared.
  if (!parsed.log.starts_with(std::string_view(scanned.log).substr(0, scanned.tags))) {
    return "the scanner handed on before it stopped what expat does not:" +
           scanned.log.substr(0, scanned.tags) + "\nexpat:" + parsed.log;
  }
  return {};
}

}  // namespace fuzz
