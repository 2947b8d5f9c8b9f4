// Counts the heap allocations made while the batch report writes a page in
// place, week after week, into an output whose room is kept (as the output
// buffer keeps it), with the global operator new replaced by a counting one.
// The first weeks may grow the output; after them a page must allocate
// nothing. Prints the count per format and week and ends with status 1 when
// a page of the plain report or of the report with the best assignment
// allocated in the steady state.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "batch/formats/pattern_names.h"
#include "batch/formats/report_format.h"
#include "bench/engine/counting_new.h"
#include "planning/week/week_planner.h"
#include "programs/variants.h"

namespace {

using batch::appendReportPage;
using batch::PatternNames;

constexpr int kWarmWeeks = 50;
constexpr int kWeeks = 2000;

// The allocations of appendReportPage alone over kWeeks weeks after the
// warm-up ones.
long pageAllocations(const Variant& variant, const planning::Questions& asked) {
  const long atStart = heapAllocations();
  planning::WeekPlanner planner(variant.engine);
  const PatternNames names = batch::patternNames(planner.state(), variant);
  // The pattern names are strings in a vector: a counter that saw nothing
  // there would prove nothing below.
  if (heapAllocations() == atStart) {
    std::printf("the allocation counter saw none of the setup's allocations\n");
    std::exit(1);
  }
  std::string out;
  out.reserve(1 << 20);
  std::mt19937 rng(20261224u);
  std::uniform_int_distribution<Count> day(0, 400);
  long counted = 0;
  for (int i = 0; i < kWarmWeeks + kWeeks; ++i) {
    Week week{};
    for (Count& d : week) d = day(rng);
    const planning::WeekAnswer& answer = planner.answer(week, asked);
    if (out.size() > (1 << 19)) out.clear();
    const long before = heapAllocations();
    appendReportPage(out, {"weeks.txt:1", "North depot", true}, {answer, variant, names});
    if (i >= kWarmWeeks) counted += heapAllocations() - before;
  }
  return counted;
}

}  // namespace

int main() {
  bool none = true;
  for (const Variant* variant : {&rotaplan4Variant(), &rotaplan5Variant()}) {
    for (const bool best : {false, true}) {
      planning::Questions asked;
      asked.best = best;
      const long made = pageAllocations(*variant, asked);
      std::printf("rotaplan%d report%s: %ld allocations in %d pages\n",
                  variant->engine.workDaysPerRun, best ? " --best" : "", made, kWeeks);
      none = none && made == 0;
    }
  }
  return none ? 0 : 1;
}
