// Time per week of the agreement's rosters, on weeks generated as the tests
// generate them (every size), both variants, under three agreements: at
// least 2 and at most 7 work days in a row with 2 weekends off in any 5
// weeks; 3 to 6 work days, 2 days off together and a weekend off in any 3
// weeks; at least 2 work days and at most 4 days off together. Each week is
// answered as `--best --rotation` answers it (the best assignment's lines
// ordered, and when they go round in no order the roster of the week's runs
// chosen with the rules) and as `--cover --rotation` does (the fewest runs
// of a roster that covers the work and keeps every rule). The counters: the
// mean and the slowest week in milliseconds, and the share of weeks left
// undecided (an order or a roster neither found nor proven impossible).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "planning/week/week_planner.h"
#include "programs/variants.h"
#include "support/week.h"

namespace planning {

namespace {

const Variant& variantOf(int workDays) {
  return workDays == 4 ? rotaplan4Variant() : rotaplan5Variant();
}

LabourRules agreementOf(long set) {
  LabourRules rules;
  switch (set) {
    case 0:
      rules.blocks = {2, 7, 1, kNoBlockLimit};
      rules.weekendsOff = {2, 5};
      break;
    case 1:
      rules.blocks = {3, 6, 2, kNoBlockLimit};
      rules.weekendsOff = {1, 3};
      break;
    default:
      rules.blocks = {2, 6, 1, 4};
      break;
  }
  return rules;
}

bool undecided(const WeekAnswer& a) {
  const AgreementFindings& f = a.agreement;
  if (a.rotation != nullptr && a.rotation->verdict == OrderVerdict::NoneFound &&
      f.roster == nullptr && f.cover == nullptr)
    return true;
  if (f.roster != nullptr && f.roster->outcome == RosterOutcome::Unsettled) return true;
  return f.cover != nullptr && f.cover->outcome == RosterOutcome::Unsettled;
}

void BM_AgreementRosters(benchmark::State& state) {
  const Variant& v = variantOf(static_cast<int>(state.range(0)));
  const LabourRules rules = agreementOf(state.range(1));
  const bool cover = state.range(2) != 0;
  std::mt19937 rng(20270104u);
  std::vector<Week> weeks;
  for (int i = 0; i < 200; ++i) weeks.push_back(generatedWeek(rng, v.engine.weeklyLimit));
  WeekPlanner planner(v.engine);
  Questions asked;
  asked.best = !cover;
  asked.cover = cover;
  asked.rotation = true;
  asked.rules = &rules;
  double slowest = 0, total = 0;
  long open = 0;
  for (auto _ : state) {
    slowest = total = 0;
    open = 0;
    for (const Week& week : weeks) {
      const auto start = std::chrono::steady_clock::now();
      const WeekAnswer& a = planner.answerOrRefuse(week, asked);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      benchmark::DoNotOptimize(a.rotation);
      slowest = std::max(slowest, ms);
      total += ms;
      open += undecided(a) ? 1 : 0;
    }
  }
  state.counters["mean_ms"] = total / static_cast<double>(weeks.size());
  state.counters["slowest_ms"] = slowest;
  state.counters["undecided"] = static_cast<double>(open) / static_cast<double>(weeks.size());
}

BENCHMARK(BM_AgreementRosters)
    ->ArgsProduct({{4, 5}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"workDays", "agreement", "cover"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace planning
