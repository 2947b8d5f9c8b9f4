#include "engine_steps/exchange.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

#include "core/fault.h"

namespace engine_steps {
namespace {

constexpr int kWords = static_cast<int>(ExchangePlan::kWords);
// The longest period of sweeps that is looked for.
constexpr int kMaxPeriod = 8;
constexpr long kEndless = LONG_MAX;

using Counts = std::array<Count, ExchangePlan::kMaxCodes>;

// What a sweep traded, enough to tell sweeps apart: the number of trades and
// a hash of their rows and sizes. Equal summaries only suggest a period; the
// replay decides.
struct SweepSummary {
  std::uint64_t hash = 0;
  int trades = 0;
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
  std::array<long, ExchangePlan::kMaxCodes> delta;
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
  plan.codeCount = 0;
  const long codeRange = static_cast<long>(s.patternCount.size());
  std::array<std::int16_t, ExchangePlan::kMaxCodes> slotOf;
  slotOf.fill(-1);
  const auto* table = s.exchangeTable.range(1, plan.rowCount);
  for (int r = 0; r < plan.rowCount; ++r) {
    const Count* rule = table[r].data() + 1;  // A, B, C, D
    for (int c = 0; c < 4; ++c) {
      const Count code = rule[c];
      if (code < 0 || code >= codeRange) throw Fault("exchange code outside the pattern counts");
      if (slotOf[code] < 0) {
        slotOf[code] = static_cast<std::int16_t>(plan.codeCount);
        plan.codes[plan.codeCount] = static_cast<std::uint16_t>(code);
        plan.rowsWithA[plan.codeCount].fill(0);
        plan.rowsWithB[plan.codeCount].fill(0);
        ++plan.codeCount;
      }
      plan.rows[r][c] = static_cast<std::uint16_t>(slotOf[code]);
    }
    const std::uint64_t bit = std::uint64_t{1} << (r & 63);
    plan.rowsWithA[plan.rows[r][0]][r >> 6] |= bit;
    plan.rowsWithB[plan.rows[r][1]][r >> 6] |= bit;
  }
}

namespace {

// The rows whose A holds runs and the rows whose B does, a bit per row. Each
// row has one A and one B, so a count that becomes zero takes its rows out
// whole, and one that leaves zero brings them back.
class ReadyRows {
 public:
  ReadyRows(const ExchangePlan& plan, const Counts& count) : plan_(plan) { markAll(count); }

  void markAll(const Counts& count) {
    withA_.fill(0);
    withB_.fill(0);
    for (int k = 0; k < plan_.codeCount; ++k) {
      if (count[k] >= 1) fill(k);
    }
  }

  // Slot k holds runs: its rows are back.
  void fill(int k) {
    for (int w = 0; w < kWords; ++w) {
      withA_[w] |= plan_.rowsWithA[k][w];
      withB_[w] |= plan_.rowsWithB[k][w];
    }
  }

  // Slot k holds none: its rows are out.
  void empty(int k) {
    for (int w = 0; w < kWords; ++w) {
      withA_[w] &= ~plan_.rowsWithA[k][w];
      withB_[w] &= ~plan_.rowsWithB[k][w];
    }
  }

  // The first row at or after r whose A and B both hold runs, or rowCount.
  int next(int r) const {
    int w = r >> 6;
    if (w >= kWords) return plan_.rowCount;
    std::uint64_t bits = withA_[w] & withB_[w] & (~std::uint64_t{0} << (r & 63));
    while (bits == 0) {
      if (++w >= kWords) return plan_.rowCount;
      bits = withA_[w] & withB_[w];
    }
    return w * 64 + std::countr_zero(bits);
  }

 private:
  const ExchangePlan& plan_;
  ExchangePlan::RowSet withA_{}, withB_{};
};

// The sweep: every row whose A and B both hold runs, in table order, moves
// the smaller of the two into C and D. Gives back what it traded.
SweepSummary sweep(const ExchangePlan& plan, Counts& count, ReadyRows& ready, int sweepNumber,
                   std::vector<Trade>* trace) {
  SweepSummary summary;
  for (int r = ready.next(0); r < plan.rowCount; r = ready.next(r + 1)) {
    const auto& row = plan.rows[r];
    const Count a = count[row[0]];
    const Count b = count[row[1]];
    const Count c = count[row[2]];
    const Count d = count[row[3]];
    const Count m = b < a ? b : a;
    count[row[0]] = a - m;
    count[row[1]] = b - m;
    count[row[2]] = c + m;
    count[row[3]] = d + m;
    // A count that became zero or left zero changes the rows it is A or B in.
    if (count[row[0]] < 1) ready.empty(row[0]);
    if (count[row[1]] < 1) ready.empty(row[1]);
    if (c < 1 && count[row[2]] >= 1) ready.fill(row[2]);
    if (d < 1 && count[row[3]] >= 1) ready.fill(row[3]);
    if (trace) trace->push_back({sweepNumber, r + 1, m});
    summary.hash = mixed(summary.hash, r, m);
    ++summary.trades;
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
  ReadyRows ready(plan, count);

  // With a trace every sweep is run; without, a period that repeats is
  // jumped over as far as it trades the same.
  const bool jumping = trace == nullptr;
  SweepHistory history;
  int sweeps = 0;
  for (;;) {
    ++sweeps;
    if (jumping) std::copy(count.begin(), count.begin() + plan.codeCount, history.nextStart());
    const SweepSummary traded = sweep(plan, count, ready, sweeps, trace);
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
      ready.markAll(count);
    }
    // After a jump, or a period that does not go on, the history starts again.
    history.restart();
  }
  for (int k = 0; k < plan.codeCount; ++k) patternCount[plan.codes[k]] = count[k];
  return sweeps;
}

}  // namespace engine_steps
