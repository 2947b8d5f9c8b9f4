#include "tests/fuzz/workbook_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "batch/input/input_reader.h"
#include "batch/input/sheet_cells.h"
#include "batch/input/week_line.h"
#include "batch/input/week_record.h"
#include "core/fault.h"
#include "tests/fuzz/clean_message.h"

namespace fuzz {

std::string workbookViolation(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  constexpr const char* kSheets[] = {nullptr, "Sheet1", "Depots", "no such sheet"};
  const char* sheet = kSheets[bytes[0] & 3];
  const std::span<const std::uint8_t> data = bytes.subspan(1);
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
  while (const std::optional<batch::InputRecord> record = reader.next()) {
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
