#include "tests/fuzz/workbook_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "batch/input/input_reader.h"
#include "batch/input/sheet_cells.h"
#include "batch/input/week_line.h"
#include "batch/input/week_record.h"
#include "batch/input/workbook_reader.h"
#include "core/fault.h"
#include "tests/fuzz/clean_message.h"
#include "tests/fuzz/xml_check.h"

namespace fuzz {

namespace {

// A record as the comparison of the two readings of a workbook says it.
std::string said(const std::optional<batch::InputRecord>& r) {
  if (!r) return "the end";
  return std::to_string(r->line) + " [" + std::string(r->text) + "] fault [" + r->fault +
         "] warning [" + r->warning + "]";
}

// Bytes that are no zip archive are also read as a sheet's XML, both with
// names by their namespaces and by their prefixes, at once and in pieces
// (`split` chooses their size).
std::string xmlDifference(std::string_view xml, unsigned split) {
  constexpr std::size_t kPieces[] = {1, 5, 64, 4096};
  std::size_t piece = kPieces[split & 3];
  if (piece == 1 && xml.size() > 4096) piece = 5;  // a tag is read again at each piece
  for (const bool namespaces : {true, false}) {
    for (const std::size_t size : {std::size_t{0}, piece}) {
      const std::string difference = xmlScannerDifference(xml, namespaces, size);
      if (!difference.empty()) {
        return difference + " (" + (namespaces ? "with" : "without") + " namespaces, pieces of " +
               std::to_string(size) + ")";
      }
    }
  }
  return {};
}

}  // namespace

std::string workbookViolation(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  constexpr const char* kSheets[] = {nullptr, "Sheet1", "Depots", "no such sheet"};
  const char* sheet = kSheets[bytes[0] & 3];
  const std::span<const std::uint8_t> data = bytes.subspan(1);
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  // A workbook is read through the scanner (as the input reader reads it)
  // and, record by record beside it, through expat alone: the same records,
  // faults and sheet. Other bytes are also read as a sheet's XML.
  std::optional<batch::WorkbookReader> parsed;
  if (text.starts_with("PK\x03\x04") || text.starts_with("PK\x05\x06")) {
    parsed.emplace(std::string(text),
                   sheet != nullptr ? std::optional<std::string>(sheet) : std::nullopt,
                   batch::SheetXml::expatOnly);
  } else if (std::string difference = xmlDifference(text, static_cast<unsigned>(bytes[0] >> 2));
             !difference.empty()) {
    return difference;
  }
  const int fd = ::memfd_create("workbook", MFD_CLOEXEC);
  if (fd < 0) return "no memfd";
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  ::lseek(fd, 0, SEEK_SET);
  batch::InputReader reader(
      fd, {std::nullopt, sheet != nullptr ? std::optional<std::string>(sheet) : std::nullopt});
  batch::RowScratch scratch;
  std::string violation;
  long last = -1;
  for (long taken = 1;; ++taken) {
    const std::optional<batch::InputRecord> record = reader.next();
    if (parsed) {
      const std::optional<batch::InputRecord> expat = parsed->next();
      if (said(record) != said(expat)) {
        violation = "record " + std::to_string(taken) +
                    " read through the scanner: " + said(record) +
                    "; through expat: " + said(expat);
        break;
      }
    }
    if (!record) {
      if (parsed && reader.sheet() != parsed->sheet()) {
        violation = "another sheet read through the scanner";
      }
      break;
    }
    if (record->line < last && record->line != 0) {
      violation = "a record out of the order of the rows";
    } else if (record->line > batch::kSheetMaxRows) {
      violation = "a record beyond the rows a sheet has";
    } else if (!record->fault.empty()) {
      violation = uncleanMessage(record->fault);
    } else if (!record->warning.empty()) {
      violation = uncleanMessage(record->warning);
    } else {
      try {
        if (const std::optional<batch::LabelledWeek> week =
                batch::readWeekRecord(record->text, reader.form(), scratch)) {
          for (const Count day : week->week) {
            if (day < 0 || day > kDayRunsMax) violation = "a count outside the day range";
          }
          batch::checkLabel(week->label);
        }
      } catch (const BadWeek& e) {
        violation = uncleanMessage(e.what());
      }
    }
    if (!violation.empty()) break;
    if (record->line != 0) last = record->line;
  }
  ::close(fd);
  return violation;
}

}  // namespace fuzz
