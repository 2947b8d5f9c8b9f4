/*
 * Supplies the 5-day constants to the shared steps as one row, built on the first call and handed
 * out by reference.
 */
#include "engine5/engine_facts.h"

#include "engine5/exchange_rows.h"

namespace engine5 {

const EngineFacts& facts() {
  // At the weekly limit, 40959 / 5 gives 8191 runs and 8191 * 2 = 16382 days-off slots.
  static const EngineFacts row{
      .workDaysPerRun = 5,
      .offDaysPerRun = 2,
      .weeklyLimit = 40959,
      .exchangeRowCount = exchangeRowCount,
      .exchangeRows = exchangeRows,
      .patternCodeMin = 12,
      .patternCodeMax = 67,
      .extrasOrder = {3, 2, 4, 1, 5, 6, 7},
      .firstSplitHoldsSecond = true,
  };
  return row;
}

}  // namespace engine5
