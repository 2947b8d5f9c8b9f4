#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuzz {

// Reads `xml` as a workbook reads a sheet's part, both through XmlScanner
// and through expat alone (XmlStream), in pieces of `piece` bytes (0: at
// once), names by their namespaces or by their prefixes, and gives how
// they differ (empty when they agree). They agree when:
// - the scanner reads the part to its end, expat reads it without fault and
//   the handler hears the same from both (the pieces of a text joined);
// - or the scanner leaves the part to expat, and what it handed on before
//   (up to its last tag) is the start of what expat hands on, and expat
//   found no fault in a piece the scanner took.
std::string xmlScannerDifference(std::string_view xml, bool namespaces, std::size_t piece);

}  // namespace fuzz
