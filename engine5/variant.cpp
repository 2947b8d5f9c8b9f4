/*
 * Assembles the row that sets up the 5-day program: its limits, texts and engine entry point. The
 * row and the titles it refers to are built once, on the first call, and shared by all callers.
 */
#include "engine5/variant.h"

#include <string>

#include "core/program_title.h"
#include "engine5/calculate.h"
#include "engine5/exchange_rows.h"

namespace {

constexpr std::string_view kName = "Restwise For 5-Day Weeks";

}  // namespace

const Variant& rotaplan5Variant() {
  // These strings own the bytes that titleText and reportTitle view, so they must be static like
  // the row and be built before it.
  static const std::string title = titleBar(kName);
  static const std::string report = reportTitle(kName);
  // The limit appears twice, as a number and inside overflowText; change both together.
  static const Variant variant{
      .workDaysPerRun = engine5::workDaysPerRun,
      .offDaysPerRun = engine5::offDaysPerRun,
      .weeklyLimit = engine5::weeklyLimit,
      .overflowText = "exceed 40959.",
      .titleText = title,
      .exchangeRowCount = engine5::exchangeRowCount,
      .exchangeRows = engine5::exchangeRows,
      .patternCodeMin = engine5::patternCodeMin,
      .patternCodeMax = engine5::patternCodeMax,
      .extrasOrder = engine5::extrasOrder,
      .runsLabel = "Total 5-day runs:",
      .firstSplitLabel = "Split days off:",
      .secondSplitLabel = "Split weekdays off:",
      .patternColumn2 = 39,
      .reportTitle = report,
      .calculate = &engine5::calculate,
      .programName = "rotaplan5",
  };
  return variant;
}
