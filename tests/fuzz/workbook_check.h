#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Reads bytes as a workbook given to rotaplan (through the reader of an
// input, which knows a workbook by its first bytes) and gives the broken
// rule, if any (empty when every rule holds). The first byte chooses the
// sheet: 0 the first, 1 "Sheet1", 2 "Depots", 3 one that is not there. The
// rules: no crash and no leak (the sanitizers, memory within libFuzzer's
// limit); records in the order of their rows, within the rows a sheet has;
// a fault or warning of printable text of bounded length; a week of counts
// within the day range and a label within the label's rules. And the
// sheet's XML read through XmlScanner gives what expat alone gives: a
// workbook the same records and faults, and bytes that are no zip archive,
// read as a sheet's XML, the same elements and text (xml_check.h; the first
// byte's bits above the sheet's choose the size of the pieces).
std::string workbookViolation(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
