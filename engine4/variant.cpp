/*
 * Assembles the row that sets up the 4-day program: its limits, texts and engine entry point.
 * Everything is built on the first call and lives until the program ends, so callers may keep the
 * reference.
 */
#include "engine4/variant.h"

#include <string>

#include "core/program_title.h"
#include "engine4/calculate.h"
#include "engine4/exchange_rows.h"

namespace {

constexpr std::string_view kName = "Restwise For 4-Day Weeks";

}  // namespace

const Variant& rotaplan4Variant() {
  // Both strings are static and come before the row because its string_view members point into
  // them; locals would leave those views dangling.
  static const std::string title = titleBar(kName);
  static const std::string report = reportTitle(kName);
  // overflowText spells out weeklyLimit by hand, so the two must change together.
  static const Variant variant{
      .workDaysPerRun = engine4::workDaysPerRun,
      .offDaysPerRun = engine4::offDaysPerRun,
      .weeklyLimit = engine4::weeklyLimit,
      .overflowText = "exceed 21847.",
      .titleText = title,
      .exchangeRowCount = engine4::exchangeRowCount,
      .exchangeRows = engine4::exchangeRows,
      .patternCodeMin = engine4::patternCodeMin,
      .patternCodeMax = engine4::patternCodeMax,
      .extrasOrder = engine4::extrasOrder,
      .runsLabel = "Total 4-day runs:",
      .firstSplitLabel = "2-1 split days off:",
      .secondSplitLabel = "1-1-1 split days off:",
      .patternColumn2 = 42,
      .reportTitle = report,
      .calculate = &engine4::calculate,
      .programName = "rotaplan4",
  };
  return variant;
}
