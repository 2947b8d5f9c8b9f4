#include "engine4/variant.h"

#include <string>

#include "engine4/calculate.h"
#include "engine4/exchange_rows.h"

const Variant& rotaplan4Variant() {
  static const std::string title = [] {
    std::string t = "  Restwise For 4-Day Weeks \xFE Version 1.0";
    t.resize(80, ' ');
    return t;
  }();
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
      .reportTitle = "Restwise For 4-Day Weeks : Version 1.0",
      .calculate = &engine4::calculate,
  };
  return variant;
}
