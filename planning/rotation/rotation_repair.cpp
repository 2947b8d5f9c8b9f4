#include "planning/rotation/rotation_repair.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "core/pattern_codes.h"
#include "planning/rotation/rotation_types.h"
#include "planning/rules/block_checks.h"
#include "planning/rules/line_shape.h"

namespace planning {

namespace {

// The tries: per line of the cycle, and at most.
constexpr long kTriesPerLine = 300;
constexpr long kMostTries = 100000;
// A junction the block rules refuse weighs as this many missing
// weekend-off lines.
constexpr long kJunctionWeight = 4;

// Simulated annealing over swaps of two lines. The breaks: every junction
// the block rules refuse, and for every window of B lines (from each place,
// round the cycle as often as needed) the weekend-off lines it lacks of A.
// A swap that adds no break is always taken, one that adds some with a
// chance that falls as the search goes on.
class Repair {
 public:
  Repair(const std::vector<int>& codes, const LabourRules& rules) : codes_(codes), rules_(rules) {
    n_ = static_cast<long>(codes.size());
    for (int c : codes) {
      shapes_.push_back(lineShapeOf(c));
      weekend_.push_back(pattern_codes::weekendOff(c) ? 1 : 0);
    }
    const WeekendRule& w = rules.weekendsOff;
    weeks_ = w.given() ? w.weeks : 0;
    wanted_ = w.given() ? w.weekends : 0;
  }

  std::optional<std::vector<int>> run() {
    if (n_ < 2) return std::nullopt;
    for (const LineShape& s : shapes_) {
      if (!innerBlocksMeetRules(s, rules_.blocks)) return std::nullopt;
    }
    bad_.assign(static_cast<std::size_t>(n_), 0);
    for (long i = 0; i < n_; ++i) bad_[static_cast<std::size_t>(i)] = junctionBad(i) ? 1 : 0;
    count_.assign(static_cast<std::size_t>(n_), 0);
    for (long s = 0; s < n_ && weeks_ > 0; ++s) {
      for (long k = 0; k < weeks_; ++k)
        count_[static_cast<std::size_t>(s)] += weekend_[static_cast<std::size_t>((s + k) % n_)];
    }
    long cost = 0;
    for (long i = 0; i < n_; ++i)
      cost += kJunctionWeight * bad_[static_cast<std::size_t>(i)] +
              shortOf(count_[static_cast<std::size_t>(i)]);
    std::mt19937 rng(static_cast<unsigned>(n_ * 7919 + wanted_ * 31 + weeks_));
    std::uniform_int_distribution<long> place(0, n_ - 1);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const long tries = std::min(kMostTries, kTriesPerLine * n_);
    for (long t = 0; t < tries && cost > 0; ++t) {
      const long i = place(rng), j = place(rng);
      if (i == j || codes_[static_cast<std::size_t>(i)] == codes_[static_cast<std::size_t>(j)])
        continue;
      const long delta = swapDelta(i, j);
      const double heat = 2.0 * (1.0 - static_cast<double>(t) / static_cast<double>(tries)) + 0.05;
      if (delta <= 0 || chance(rng) < std::exp(-static_cast<double>(delta) / heat)) {
        applySwap(i, j);
        cost += delta;
      }
    }
    if (cost > 0) return std::nullopt;
    return codes_;
  }

 private:
  long next(long i) const { return (i + 1) % n_; }
  long prev(long i) const { return (i + n_ - 1) % n_; }

  bool junctionBad(long i) const {
    return !junctionMeetsRules(shapes_[static_cast<std::size_t>(i)].last,
                               shapes_[static_cast<std::size_t>(next(i))].first, rules_.blocks);
  }

  long shortOf(long count) const { return std::max(0L, wanted_ - count); }

  // How often window s holds place p: round the cycle as often as needed.
  long timesIn(long s, long p) const {
    const long offset = ((p - s) % n_ + n_) % n_;
    if (offset >= weeks_) return 0;
    return 1 + (weeks_ - 1 - offset) / n_;
  }

  void swapLines(long i, long j) {
    std::swap(codes_[static_cast<std::size_t>(i)], codes_[static_cast<std::size_t>(j)]);
    std::swap(shapes_[static_cast<std::size_t>(i)], shapes_[static_cast<std::size_t>(j)]);
    std::swap(weekend_[static_cast<std::size_t>(i)], weekend_[static_cast<std::size_t>(j)]);
  }

  // The junctions that a swap of i and j touches: after i - 1, i, j - 1, j.
  std::array<long, 4> touched(long i, long j) const { return {prev(i), i, prev(j), j}; }

  // The windows whose counts a swap changes, and by how much each.
  template <typename Visit>
  void windowsOf(long i, long j, Visit visit) const {
    if (weeks_ == 0) return;
    const long change = weekend_[static_cast<std::size_t>(j)] -
                        weekend_[static_cast<std::size_t>(i)];  // at place i
    if (change == 0) return;
    const auto each = [&](long s) {
      const long by = change * (timesIn(s, i) - timesIn(s, j));
      if (by != 0) visit(s, by);
    };
    if (weeks_ >= n_) {
      for (long s = 0; s < n_; ++s) each(s);
      return;
    }
    for (long k = 0; k < weeks_; ++k) each(((i - k) % n_ + n_) % n_);
    for (long k = 0; k < weeks_; ++k) {
      const long s = ((j - k) % n_ + n_) % n_;
      if (timesIn(s, i) == 0) each(s);  // else already visited from i
    }
  }

  long swapDelta(long i, long j) {
    long delta = 0;
    windowsOf(i, j, [&](long s, long by) {
      const long c = count_[static_cast<std::size_t>(s)];
      delta += shortOf(c + by) - shortOf(c);
    });
    std::array<long, 4> at = touched(i, j);
    std::sort(at.begin(), at.end());
    long before = 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
      if (k > 0 && at[k] == at[k - 1]) continue;
      before += bad_[static_cast<std::size_t>(at[k])];
    }
    swapLines(i, j);
    long after = 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
      if (k > 0 && at[k] == at[k - 1]) continue;
      after += junctionBad(at[k]) ? 1 : 0;
    }
    swapLines(i, j);
    return delta + kJunctionWeight * (after - before);
  }

  void applySwap(long i, long j) {
    windowsOf(i, j, [&](long s, long by) { count_[static_cast<std::size_t>(s)] += by; });
    swapLines(i, j);
    for (long k : touched(i, j)) bad_[static_cast<std::size_t>(k)] = junctionBad(k) ? 1 : 0;
  }

  std::vector<int> codes_;
  const LabourRules& rules_;
  long n_ = 0;
  long weeks_ = 0, wanted_ = 0;
  std::vector<LineShape> shapes_;
  std::vector<long> weekend_, bad_, count_;
};

}  // namespace

std::optional<std::vector<int>> repairOrder(const std::vector<int>& codes,
                                            const LabourRules& rules) {
  return Repair(codes, rules).run();
}

}  // namespace planning
