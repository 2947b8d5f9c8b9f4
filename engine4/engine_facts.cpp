/*
 * Supplies the 4-day constants to the shared steps as one row, built on the first call and handed
 * out by reference.
 */
#include "engine4/engine_facts.h"

#include "engine4/exchange_rows.h"

namespace engine4 {

const EngineFacts& facts() {
  // At the weekly limit, 21847 / 4 gives 5461 runs and 5461 * 3 = 16383 days-off slots.
  static const EngineFacts row{
      .workDaysPerRun = 4,
      .offDaysPerRun = 3,
      .weeklyLimit = 21847,
      .exchangeRowCount = exchangeRowCount,
      .exchangeRows = exchangeRows,
      .patternCodeMin = 123,
      .patternCodeMax = 567,
      .extrasOrder = {2, 3, 1, 4, 5, 6, 7},
      .firstSplitHoldsSecond = false,
  };
  return row;
}

}  // namespace engine4
