#include "engine_steps/exchange.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

#include "core/fault.h"

namespace engine_steps {
namespace {

// The longest period of sweeps that is looked for.
constexpr int kMaxPeriod = 8;
constexpr long kEndless = LONG_MAX;

using Counts = std::array<Count, ExchangePlan::kMaxSlots>;

// What a sweep traded, enough to tell sweeps apart: the number of trades and
// a hash of their rows and sizes. Equal summaries only suggest a period; the
// replay decides.
struct SweepSummary {
  std::uint64_t hash;
  int trades;
  bool operator==(const SweepSummary&) const = default;
};

std::uint64_t mixed(std::uint64_t hash, int row, Count moved) {
  const std::uint64_t item =
      (static_cast<std::uint64_t>(row) << 32) ^ static_cast<std::uint32_t>(moved);
  hash ^= item + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash * 0xBF58476D1CE4E5B9ull;
}

// How many repetitions j = 1, 2, ... of the period that led from `start` to
// `now` (periodSweeps sweeps) trade exactly as it did. Repetition j starts
// from start + (j + 1) * delta, where delta = now - start; as long as every
// trade before a point is the same, the counts at that point are those of the
// first run of the period plus j * delta. The period is replayed from start,
// and at each row visit the counts a, b and their growth per period da, db
// bound j: a trading row keeps its size m = min(a, b) while the side equal to
// m does not grow or shrink and the other side stays at m or above; a row
// that does not trade stays idle while one of its sides stays below 1.
// Gives back 0 when the next repetition may differ, and when nothing bounds
// the repetitions (a table whose sweeps would never end).
long repetitions(const ExchangePlan& plan, const Count* start, const Count* now, int periodSweeps) {
  Counts v;
  std::array<long, ExchangePlan::kMaxSlots> delta;
  for (int k = 0; k < plan.codeCount; ++k) {
    v[k] = start[k];
    delta[k] = static_cast<long>(now[k]) - start[k];
  }
  // The largest j for which x + j * dx stays below 1, when x is below 1.
  const auto staysIdle = [](long x, long dx) -> long {
    if (x >= 1) return 0;
    return dx <= 0 ? kEndless : -x / dx;
  };
  // The largest j for which x + j * dx stays at m or above.
  const auto staysAbove = [](long x, long dx, long m) -> long {
    return dx >= 0 ? kEndless : (x - m) / -dx;
  };
  long reps = kEndless;
  for (int sweep = 0; sweep < periodSweeps; ++sweep) {
    for (int r = 0; r < plan.rowCount; ++r) {
      const auto& row = plan.rows[r];
      const Count a = v[row[0]];
      const Count b = v[row[1]];
      const long da = delta[row[0]];
      const long db = delta[row[1]];
      if (a < 1 || b < 1) {
        reps = std::min(reps, std::max(staysIdle(a, da), staysIdle(b, db)));
      } else {
        const Count c = v[row[2]];
        const Count d = v[row[3]];
        const Count m = b < a ? b : a;
        if (a == m && da == 0) {
          reps = std::min(reps, staysAbove(b, db, m));
        } else if (b == m && db == 0) {
          reps = std::min(reps, staysAbove(a, da, m));
        } else {
          reps = 0;
        }
        v[row[0]] = a - m;
        v[row[1]] = b - m;
        v[row[2]] = c + m;
        v[row[3]] = d + m;
      }
      if (reps == 0) return 0;
    }
  }
  for (int k = 0; k < plan.codeCount; ++k) {
    if (v[k] != now[k]) throw Fault("the replayed exchange period differs");
  }
  return reps == kEndless ? 0 : reps;
}

}  // namespace

void planExchange(const CalcState& s, ExchangePlan& plan) {
  plan.rowCount = static_cast<int>(s.exchangeTable.size()) - 1;
  const long codeRange = static_cast<long>(s.patternCount.size());
  const auto* table = s.exchangeTable.range(1, plan.rowCount);
  // The slots: every code a row names, in ascending order.
  std::vector<bool> named(static_cast<std::size_t>(codeRange), false);
  for (int r = 0; r < plan.rowCount; ++r) {
    for (int c = 1; c <= 4; ++c) {
      const Count code = table[r][c];
      if (code < 0 || code >= codeRange) throw Fault("exchange code outside the pattern counts");
      named[static_cast<std::size_t>(code)] = true;
    }
  }
  std::vector<std::int16_t> slotOf(static_cast<std::size_t>(codeRange), -1);
  plan.codeCount = 0;
  for (long code = 0; code < codeRange; ++code) {
    if (!named[static_cast<std::size_t>(code)]) continue;
    if (plan.codeCount == static_cast<int>(ExchangePlan::kMaxSlots)) {
      throw Fault("more exchange codes than slots");
    }
    slotOf[static_cast<std::size_t>(code)] = static_cast<std::int16_t>(plan.codeCount);
    plan.codes[static_cast<std::size_t>(plan.codeCount++)] = static_cast<std::uint16_t>(code);
  }
  plan.asA = 0;
  plan.partnersOf.fill(0);
  for (int r = 0; r < plan.rowCount; ++r) {
    auto& row = plan.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < 4; ++c) {
      row[static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(slotOf[static_cast<std::size_t>(table[r][c + 1])]);
    }
    // Slots ascend with codes, so the order of (A, B) codes is that of the slots.
    if (r > 0) {
      const auto& before = plan.rows[static_cast<std::size_t>(r - 1)];
      if (before[0] > row[0] || (before[0] == row[0] && before[1] >= row[1])) {
        throw Fault("exchange rows out of the order of their A and B");
      }
    }
    plan.asA |= ExchangePlan::SlotSet{1} << row[0];
    plan.partnersOf[row[0]] |= ExchangePlan::SlotSet{1} << row[1];
    plan.rowOf[row[0] * ExchangePlan::kMaxSlots + row[1]] = {row[2], row[3],
                                                             static_cast<std::uint16_t>(r)};
  }
}

namespace {

// The slots that hold runs (a count of 1 or more), a bit per slot.
ExchangePlan::SlotSet slotsWithRuns(const Counts& count, int codeCount) {
  ExchangePlan::SlotSet with = 0;
  for (int k = 0; k < codeCount; ++k) {
    with |= ExchangePlan::SlotSet{count[static_cast<std::size_t>(k)] >= 1} << k;
  }
  return with;
}

// The slots after slot k.
constexpr ExchangePlan::SlotSet above(int k) {
  return ~((ExchangePlan::SlotSet{2} << k) - 1);  // 2 << 63 is 0: none above the last
}

// The sweep: every row whose A and B both hold runs, in table order, moves
// the smaller of the two into C and D. Gives back what it traded. `with`
// holds the slots with runs, before and after.
SweepSummary sweep(const ExchangePlan& plan, Counts& count, ExchangePlan::SlotSet& with,
                   int sweepNumber, std::vector<Trade>* trace) {
  using SlotSet = ExchangePlan::SlotSet;
  SweepSummary summary{0, 0};
  for (SlotSet as = with & plan.asA; as != 0; as = with & plan.asA & above(std::countr_zero(as))) {
    const int a = std::countr_zero(as);
    for (SlotSet bs = with & plan.partnersOf[static_cast<std::size_t>(a)]; bs != 0;) {
      const int b = std::countr_zero(bs);
      const ExchangePlan::Row& row =
          plan.rowOf[static_cast<std::size_t>(a) * ExchangePlan::kMaxSlots +
                     static_cast<std::size_t>(b)];
      const Count m =
          std::min(count[static_cast<std::size_t>(a)], count[static_cast<std::size_t>(b)]);
      count[static_cast<std::size_t>(a)] -= m;
      count[static_cast<std::size_t>(b)] -= m;
      count[row.c] += m;
      count[row.d] += m;
      // Each of the four slots holds runs or not as its count now says.
      const SlotSet touched =
          SlotSet{1} << a | SlotSet{1} << b | SlotSet{1} << row.c | SlotSet{1} << row.d;
      with = (with & ~touched) | SlotSet{count[static_cast<std::size_t>(a)] >= 1} << a |
             SlotSet{count[static_cast<std::size_t>(b)] >= 1} << b |
             SlotSet{count[row.c] >= 1} << row.c | SlotSet{count[row.d] >= 1} << row.d;
      if (trace) trace->push_back({sweepNumber, row.index + 1, m});
      summary.hash = mixed(summary.hash, row.index, m);
      ++summary.trades;
      if ((with >> a & 1) == 0) break;  // A gave all it held: no more rows of it
      bs = with & plan.partnersOf[static_cast<std::size_t>(a)] & above(b);
    }
  }
  return summary;
}

// The counts at the start of the last sweeps and what those sweeps traded,
// since the history last started: where a period is looked for.
class SweepHistory {
 public:
  // A period of sweeps that the last ones repeat: its length in sweeps and
  // the counts at its start; no sweeps when there is none.
  struct Period {
    int sweeps = 0;
    const Count* start = nullptr;
  };

  // Where the counts at the start of the next sweep go.
  Count* nextStart() { return starts_[static_cast<std::size_t>(length_ % kStarts)].data(); }

  // The sweep begun at nextStart() traded this.
  void record(const SweepSummary& summary) {
    summaries_[static_cast<std::size_t>(length_ % kSummaries)] = summary;
    ++length_;
  }

  // The period detection: the shortest period of 1..kMaxPeriod sweeps whose
  // last repetition traded as the one before it, sweep for sweep.
  Period repeating() const {
    for (int period = 1; period <= kMaxPeriod && 2 * period <= length_; ++period) {
      bool repeats = true;
      for (int i = 0; i < period && repeats; ++i) {
        const long last = length_ - 1 - i;
        repeats = summaries_[static_cast<std::size_t>(last % kSummaries)] ==
                  summaries_[static_cast<std::size_t>((last - period) % kSummaries)];
      }
      if (repeats) {
        return {period, starts_[static_cast<std::size_t>((length_ - period) % kStarts)].data()};
      }
    }
    return {};
  }

  void restart() { length_ = 0; }

 private:
  static constexpr long kStarts = kMaxPeriod + 1;
  static constexpr long kSummaries = 2 * kMaxPeriod;
  std::array<Counts, kStarts> starts_;
  std::array<SweepSummary, kSummaries> summaries_;
  long length_ = 0;
};

// The jump: `reps` more repetitions of the period that led from `start` to
// the counts as they are, applied at once (each adds the period's change).
void jump(Counts& count, int codeCount, const Count* start, long reps) {
  for (int k = 0; k < codeCount; ++k) {
    const long jumped = count[k] + reps * (static_cast<long>(count[k]) - start[k]);
    if (jumped < INT32_MIN || jumped > INT32_MAX) throw Fault("exchange count overflow");
    count[k] = static_cast<Count>(jumped);
  }
}

}  // namespace

int exchangePatterns(CalcState& s, const ExchangePlan& plan, std::vector<Trade>* trace) {
  if (plan.rowCount != static_cast<int>(s.exchangeTable.size()) - 1) {
    throw Fault("the exchange plan is of another table");
  }
  // The counts of the codes the rows name, by slot; written back at the end.
  Counts count;
  Count* const patternCount = s.patternCount.data();
  for (int k = 0; k < plan.codeCount; ++k) count[k] = patternCount[plan.codes[k]];
  ExchangePlan::SlotSet with = slotsWithRuns(count, plan.codeCount);

  // With a trace every sweep is run; without, a period that repeats is
  // jumped over as far as it trades the same.
  const bool jumping = trace == nullptr;
  SweepHistory history;
  int sweeps = 0;
  for (;;) {
    ++sweeps;
    if (jumping) std::copy(count.begin(), count.begin() + plan.codeCount, history.nextStart());
    const SweepSummary traded = sweep(plan, count, with, sweeps, trace);
    if (traded.trades == 0) break;
    if (!jumping) continue;
    history.record(traded);
    const SweepHistory::Period period = history.repeating();
    if (period.sweeps == 0) continue;
    const long reps = repetitions(plan, period.start, count.data(), period.sweeps);
    if (reps > 0) {
      if (reps > (INT_MAX - sweeps) / period.sweeps) throw Fault("too many exchange sweeps");
      jump(count, plan.codeCount, period.start, reps);
      sweeps += static_cast<int>(reps * period.sweeps);
      with = slotsWithRuns(count, plan.codeCount);
    }
    // After a jump, or a period that does not go on, the history starts again.
    history.restart();
  }
  for (int k = 0; k < plan.codeCount; ++k) patternCount[plan.codes[k]] = count[k];
  return sweeps;
}

}  // namespace engine_steps
