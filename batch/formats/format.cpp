/*
 * Gives a writer its defaults: no header, footer or note, and an InternalError when a format that
 * does not override the comparison is asked for one.
 */
#include "batch/formats/format.h"

#include "core/fault.h"

namespace batch {

void FormatWriter::appendHeader(std::string&) const {}

void FormatWriter::appendFooter(std::string&) const {}

void FormatWriter::appendCompareWeek(std::string&, const WeekSource&, const Week&,
                                     const VariantAnswer&, const VariantAnswer&) {
  throw InternalError("a format that does not go with --compare asked to compare");
}

std::string_view FormatWriter::weekNote() const {
  return {};
}

}  // namespace batch
