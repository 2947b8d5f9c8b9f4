// Counts the heap allocations made inside calculate, for every benchmarked week
// of both variants, with the global operator new replaced by a counting one.
// Prints one line per week and ends with status 1 when calculate allocated.

#include <cstdio>
#include <string>

#include "bench/engine/bench_weeks.h"
#include "bench/engine/counting_new.h"
#include "bench/engine/week_runner.h"
#include "programs/variants.h"

namespace {

bool check(const Variant& variant, const std::vector<engine_bench::BenchWeek>& weeks) {
  bool none = true;
  const long atStart = heapAllocations();
  engine_bench::WeekRunner runner(variant);
  // The setup reads the day names into strings and collects the codes in a
  // vector: a counter that saw nothing there would prove nothing below.
  if (heapAllocations() == atStart) {
    std::printf("the allocation counter saw none of the setup's allocations\n");
    return false;
  }
  for (const auto& week : weeks) {
    runner.reset(week.days);
    const long before = heapAllocations();
    runner.calculate();
    const long made = heapAllocations() - before;
    std::printf("rotaplan%d %-16s runCount %5d: %ld allocations in calculate\n",
                variant.engine.workDaysPerRun, std::string(week.name).c_str(),
                runner.state().runCount, made);
    none = none && made == 0;
  }
  return none;
}

}  // namespace

int main() {
  const bool none = check(rotaplan4Variant(), engine_bench::weeks4()) &
                    check(rotaplan5Variant(), engine_bench::weeks5());
  return none ? 0 : 1;
}
