/*
 * Keeps the formats in one table and answers from it: the whole list, the default and the one of a
 * given name.
 */
#include "batch/formats/format_table.h"

#include "batch/formats/csv_format.h"
#include "batch/formats/dates_format.h"
#include "batch/formats/html_format.h"
#include "batch/formats/ics_format.h"
#include "batch/formats/json_format.h"
#include "batch/formats/lines_format.h"
#include "batch/formats/lines_json_format.h"
#include "batch/formats/report_format.h"

namespace batch {

namespace {

// The order carries meaning: defaultFormat takes the first entry.
constexpr const Format* kFormats[] = {
    &kReportFormat,    &kCsvFormat,  &kJsonFormat, &kLinesFormat,
    &kLinesJsonFormat, &kHtmlFormat, &kIcsFormat,  &kDatesFormat,
};

}  // namespace

std::span<const Format* const> formats() {
  return kFormats;
}

const Format& defaultFormat() {
  return *kFormats[0];
}

const Format* formatNamed(std::string_view name) {
  // The name must match exactly, case included; otherwise the result is null.
  for (const Format* format : kFormats) {
    if (format->name == name) return format;
  }
  return nullptr;
}

}  // namespace batch
