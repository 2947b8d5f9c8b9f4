#include "planning/rotation/linear_branch_and_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "core/fault.h"

namespace planning {

namespace {

// A value this close to a whole number is taken as that number.
constexpr double kWholeTolerance = 1e-6;
// Rounds of added rows at one part before it is split anyway.
constexpr int kSeparationRounds = 30;
// The fractional columns whose two sides are tried before a part is split.
constexpr std::size_t kTriedColumns = 6;
// A dive for a whole point starts at the first part and then every so
// many parts while none is taken, and takes at most so many steps.
constexpr long kDiveEvery = 64;
constexpr int kDiveSteps = 400;

// Where a part's parent ended: its program (rows in the tableau's order)
// and the tableau of its last basis, from which the parts below it start.
struct Snapshot {
  LinearProgram program;
  SimplexTableau tableau;
  std::size_t globals = 0;  // the rows added everywhere that it holds
};

struct Part {
  std::shared_ptr<const Snapshot> from;           // none for the first part
  std::vector<ColumnBound> bounds;                // tightened beyond the parent's
  std::vector<LinearRow> rows;                    // added beyond the parent's
  long lower = std::numeric_limits<long>::min();  // proven for its parent
};

// Whether the whole point meets every bound of its whole columns and every
// row over whole columns alone, in exact arithmetic (the other columns are
// the relaxation's, and the caller's check does not read them).
bool meets(const LinearProgram& p, const std::vector<bool>& whole, const std::vector<long>& point) {
  for (int j = 0; j < p.columns(); ++j) {
    const long v = point[static_cast<std::size_t>(j)];
    if (!whole[static_cast<std::size_t>(j)]) continue;
    if (v < p.lower[static_cast<std::size_t>(j)] || v > p.upper[static_cast<std::size_t>(j)])
      return false;
  }
  for (const LinearRow& row : p.rows) {
    if (std::any_of(row.terms.begin(), row.terms.end(), [&](const ProgramTerm& t) {
          return !whole[static_cast<std::size_t>(t.column)];
        }))
      continue;
    Wide sum = 0;
    for (const ProgramTerm& t : row.terms)
      sum += static_cast<Wide>(t.coefficient) * point[static_cast<std::size_t>(t.column)];
    if (row.lower != LinearProgram::kNone && sum < row.lower) return false;
    if (row.upper != LinearProgram::kNone && sum > row.upper) return false;
  }
  return true;
}

// a / b rounded down, b != 0; in 64 bits when both fit, which is nearly
// always (the 128-bit division is many times slower).
Wide floorDiv(Wide a, Wide b) {
  constexpr Wide kFits = static_cast<Wide>(1) << 62;
  if (a < kFits && a > -kFits && b < kFits && b > -kFits) {
    const long x = static_cast<long>(a), y = static_cast<long>(b);
    long q = x / y;
    if ((x % y != 0) && ((x < 0) != (y < 0))) q -= 1;
    return q;
  }
  Wide q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) q -= 1;
  return q;
}

Wide ceilDiv(Wide a, Wide b) {
  return -floorDiv(-a, b);
}

// Passes of bound tightening at a part.
constexpr int kPropagationPasses = 8;

// Tightens the bounds of the whole columns from the rows, pass after pass
// while something changes: from lower <= sum a_k x_k <= upper and the
// bounds of the other columns, a_j x_j lies within the row's bounds less
// what the others can add, and a whole x_j within the whole numbers of
// that. False when some row cannot be met: the part holds no whole point.
// The columns tightened are listed in `changed`.
bool propagate(LinearProgram& p, const std::vector<bool>& whole, std::vector<int>& changed) {
  std::vector<bool> listed(static_cast<std::size_t>(p.columns()), false);
  for (int pass = 0; pass < kPropagationPasses; ++pass) {
    bool any = false;
    for (const LinearRow& row : p.rows) {
      Wide least = 0, most = 0;
      for (const ProgramTerm& t : row.terms) {
        const Wide lo =
            static_cast<Wide>(t.coefficient) * p.lower[static_cast<std::size_t>(t.column)];
        const Wide hi =
            static_cast<Wide>(t.coefficient) * p.upper[static_cast<std::size_t>(t.column)];
        least += lo < hi ? lo : hi;
        most += lo < hi ? hi : lo;
      }
      const Wide rowLow = row.lower == LinearProgram::kNone ? least : static_cast<Wide>(row.lower);
      const Wide rowHigh = row.upper == LinearProgram::kNone ? most : static_cast<Wide>(row.upper);
      if (least > rowHigh || most < rowLow) return false;
      for (const ProgramTerm& t : row.terms) {
        const std::size_t j = static_cast<std::size_t>(t.column);
        if (!whole[j] || t.coefficient == 0) continue;
        const Wide a = t.coefficient;
        const Wide lo = a * p.lower[j], hi = a * p.upper[j];
        const Wide up = rowHigh - (least - (lo < hi ? lo : hi));  // a x_j <= up
        const Wide down = rowLow - (most - (lo < hi ? hi : lo));  // a x_j >= down
        Wide newLower = a > 0 ? ceilDiv(down, a) : ceilDiv(up, a);
        Wide newUpper = a > 0 ? floorDiv(up, a) : floorDiv(down, a);
        if (newLower > p.lower[j]) {
          p.lower[j] = static_cast<long>(newLower);
          any = true;
          if (!listed[j]) changed.push_back(t.column), listed[j] = true;
        }
        if (newUpper < p.upper[j]) {
          p.upper[j] = static_cast<long>(newUpper);
          any = true;
          if (!listed[j]) changed.push_back(t.column), listed[j] = true;
        }
        if (p.lower[j] > p.upper[j]) return false;
      }
    }
    if (!any) break;
  }
  return true;
}

long costOf(const LinearProgram& p, const std::vector<long>& point) {
  long c = 0;
  for (int j = 0; j < p.columns(); ++j)
    c += p.cost[static_cast<std::size_t>(j)] * point[static_cast<std::size_t>(j)];
  return c;
}

class Search {
 public:
  Search(const LinearProgram& program, const std::vector<bool>& whole, const RowSeparator& separate,
         const PointChecker& check, const WholeLimits& limits, long floor)
      : base_(program),
        whole_(whole),
        separate_(separate),
        check_(check),
        limits_(limits),
        floor_(floor) {
    if (static_cast<int>(whole.size()) != program.columns())
      throw InternalError("whole marks of another program");
  }

  WholeResult run() {
    parts_.push_back(Part{});
    while (!parts_.empty()) {
      if (result_.parts >= limits_.parts) {
        unsettled_ = true;
        break;
      }
      Part part = std::move(parts_.back());
      parts_.pop_back();
      if (result_.found && part.lower >= result_.value) continue;
      work(part);
      if (result_.found && result_.value <= floor_) {
        parts_.clear();
        break;
      }
    }
    long lower = result_.found ? result_.value : std::numeric_limits<long>::max();
    for (const Part& p : parts_) lower = std::min(lower, p.lower);
    if (unsettled_) lower = std::min(lower, unsettledLower_);
    result_.provenLower = lower;
    if (unsettled_ && !(result_.found && lower >= result_.value)) {
      result_.outcome = WholeOutcome::Unsettled;
    } else {
      result_.outcome = result_.found ? WholeOutcome::Optimal : WholeOutcome::None;
      if (result_.found) result_.provenLower = result_.value;
    }
    return result_;
  }

 private:
  // A whole point the check takes: the best so far when it costs less.
  void take(std::vector<long> point) {
    const long value = costOf(base_, point);
    if (!result_.found || value < result_.value) {
      result_.found = true;
      result_.value = value;
      result_.point = std::move(point);
    }
  }

  // A part whose relaxation could not be settled or proven: the search
  // cannot end as Optimal or None below it.
  void giveUp(long lower) {
    unsettled_ = true;
    unsettledLower_ = std::min(unsettledLower_, lower);
  }

  // The part's program and tableau: its parent's, with the rows added
  // everywhere since, its own rows and its own bounds.
  struct Working {
    LinearProgram program;
    std::optional<SimplexTableau> tableau;
  };

  void addRow(Working& w, LinearRow row) const {
    w.program.rows.push_back(std::move(row));
    if (w.tableau) w.tableau->addRow(w.program, w.program.rowCount() - 1);
  }

  bool prepare(const Part& part, Working& w) const {
    std::size_t globals = 0;
    if (part.from) {
      w.program = part.from->program;
      w.tableau.emplace(part.from->tableau);
      globals = part.from->globals;
    } else {
      w.program = base_;
      for (const LinearRow& r : globalRows_) w.program.rows.push_back(r);
      globals = globalRows_.size();
      w.tableau.emplace(w.program);
    }
    for (std::size_t g = globals; g < globalRows_.size(); ++g) addRow(w, globalRows_[g]);
    for (const LinearRow& r : part.rows) addRow(w, r);
    for (const ColumnBound& b : part.bounds) {
      long& lo = w.program.lower[static_cast<std::size_t>(b.column)];
      long& hi = w.program.upper[static_cast<std::size_t>(b.column)];
      lo = std::max(lo, b.lower);
      hi = std::min(hi, b.upper);
      if (lo > hi) return false;  // empty bounds: nothing in the part
      w.tableau->setBounds(w.program, b.column);
    }
    std::vector<int> changed;
    if (!propagate(w.program, whole_, changed)) return false;
    for (int j : changed) w.tableau->setBounds(w.program, j);
    return true;
  }

  void work(const Part& part) {
    Working w;
    if (!prepare(part, w)) return;
    LinearProgram& p = w.program;
    for (int round = 0;; ++round) {
      ++result_.parts;
      const Relaxation r = w.tableau->solve(p);
      if (r.status == RelaxationStatus::Unsettled) return giveUp(part.lower);
      if (r.status == RelaxationStatus::Infeasible) {
        if (!provenBound(p, r.multiplier, false).above(0)) giveUp(part.lower);
        return;
      }
      const ProvenBound proven = provenBound(p, r.multiplier);
      const long lower = std::max(part.lower, proven.ceiling());
      if (result_.found && lower >= result_.value) return;
      if (round < kSeparationRounds) {
        std::vector<LinearRow> rows = separate_(r.value);
        if (!rows.empty()) {
          for (LinearRow& row : rows) {
            globalRows_.push_back(row);
            addRow(w, std::move(row));
          }
          continue;
        }
      }
      const std::vector<int> candidates = fractionalColumns(r.value);
      if (!candidates.empty() && !result_.found && result_.parts >= nextDive_) {
        nextDive_ = result_.parts + kDiveEvery;
        dive(w, r);
        if (result_.found && lower >= result_.value) return;
      }
      if (!candidates.empty()) {
        // Each candidate's two sides are tried: a side proven to hold no
        // whole point (none cheaper than the best taken) leaves the other,
        // and when both are, the part holds none. The split is on the
        // candidate whose weaker side is strongest.
        int split = candidates.front();
        double strongest = -std::numeric_limits<double>::infinity();
        bool narrowed = false;
        for (int j : candidates) {
          const double v = r.value[static_cast<std::size_t>(j)];
          const long down = static_cast<long>(std::floor(v));
          const Side below = trySide(w, j, std::numeric_limits<long>::min(), down);
          const Side above = trySide(w, j, down + 1, std::numeric_limits<long>::max());
          if (below.closed && above.closed) return;
          if (below.closed || above.closed) {
            long& lo = p.lower[static_cast<std::size_t>(j)];
            long& hi = p.upper[static_cast<std::size_t>(j)];
            if (below.closed) {
              lo = std::max(lo, down + 1);
            } else {
              hi = std::min(hi, down);
            }
            w.tableau->setBounds(p, j);
            std::vector<int> changed;
            if (!propagate(p, whole_, changed)) return;
            for (int c : changed) w.tableau->setBounds(p, c);
            narrowed = true;
            break;
          }
          const double weaker = std::min(below.objective, above.objective);
          if (weaker > strongest + 1e-9) {
            strongest = weaker;
            split = j;
          }
        }
        if (narrowed) continue;
        const double v = r.value[static_cast<std::size_t>(split)];
        const long down = static_cast<long>(std::floor(v));
        auto snapshot =
            std::make_shared<const Snapshot>(Snapshot{p, *w.tableau, globalRows_.size()});
        Part below, above;
        below.from = above.from = snapshot;
        below.bounds.push_back({split, std::numeric_limits<long>::min(), down});
        above.bounds.push_back({split, down + 1, std::numeric_limits<long>::max()});
        below.lower = above.lower = lower;
        // The side nearer the value is searched first.
        if (v - static_cast<double>(down) < 0.5) {
          parts_.push_back(std::move(above));
          parts_.push_back(std::move(below));
        } else {
          parts_.push_back(std::move(below));
          parts_.push_back(std::move(above));
        }
        return;
      }
      std::vector<long> point(r.value.size());
      for (std::size_t j = 0; j < point.size(); ++j) point[j] = std::llround(r.value[j]);
      if (!meets(p, whole_, point)) return giveUp(lower);  // rounding beyond repair
      PointCheck c = check_(point);
      switch (c.verdict) {
        case PointCheck::Verdict::Take:
          take(std::move(point));
          return;
        case PointCheck::Verdict::Cut:
          if (c.rows.empty()) throw InternalError("a cut of no rows");
          for (LinearRow& row : c.rows) {
            globalRows_.push_back(row);
            addRow(w, std::move(row));
          }
          continue;
        case PointCheck::Verdict::GiveUp:
          return giveUp(lower);
        case PointCheck::Verdict::Split: {
          auto snapshot =
              std::make_shared<const Snapshot>(Snapshot{p, *w.tableau, globalRows_.size()});
          for (auto it = c.branches.rbegin(); it != c.branches.rend(); ++it) {
            Part child;
            child.from = snapshot;
            child.bounds = std::move(it->bounds);
            child.rows = std::move(it->rows);
            child.lower = lower;
            parts_.push_back(std::move(child));
          }
          return;
        }
      }
    }
  }

  // A dive from the part for a whole point: the fractional column nearest
  // a whole value is held on the side it is nearer (the other when that
  // has no point), until the point is whole and checked, or no side is
  // left. It takes what the check takes and leaves the part as it was.
  void dive(const Working& from, Relaxation r) {
    Working d{from.program, from.tableau};
    for (int step = 0; step < kDiveSteps && result_.parts < limits_.parts; ++step) {
      int column = -1;
      double nearest = 1;
      for (std::size_t j = 0; j < r.value.size(); ++j) {
        if (!whole_[j]) continue;
        const double off = std::fabs(r.value[j] - std::round(r.value[j]));
        if (off > kWholeTolerance && off < nearest) {
          nearest = off;
          column = static_cast<int>(j);
        }
      }
      if (column < 0) {
        std::vector<long> point(r.value.size());
        for (std::size_t j = 0; j < point.size(); ++j) point[j] = std::llround(r.value[j]);
        if (!meets(d.program, whole_, point)) return;
        PointCheck c = check_(point);
        if (c.verdict == PointCheck::Verdict::Take) {
          take(std::move(point));
          return;
        }
        if (c.verdict != PointCheck::Verdict::Cut) return;
        for (LinearRow& row : c.rows) {
          globalRows_.push_back(row);
          addRow(d, std::move(row));
        }
      } else {
        const double v = r.value[static_cast<std::size_t>(column)];
        const long down = static_cast<long>(std::floor(v));
        const bool up = v - static_cast<double>(down) >= 0.5;
        bool settled = false;
        for (int attempt = 0; attempt < 2 && !settled; ++attempt) {
          const bool toUp = attempt == 0 ? up : !up;
          Working t{d.program, d.tableau};
          long& lo = t.program.lower[static_cast<std::size_t>(column)];
          long& hi = t.program.upper[static_cast<std::size_t>(column)];
          if (toUp) {
            lo = std::max(lo, down + 1);
          } else {
            hi = std::min(hi, down);
          }
          if (lo > hi) continue;
          t.tableau->setBounds(t.program, column);
          std::vector<int> changed;
          if (!propagate(t.program, whole_, changed)) continue;
          for (int c : changed) t.tableau->setBounds(t.program, c);
          ++result_.parts;
          Relaxation next = t.tableau->solve(t.program);
          if (next.status != RelaxationStatus::Optimal) continue;
          d = std::move(t);
          r = std::move(next);
          settled = true;
        }
        if (!settled) return;
        continue;
      }
      ++result_.parts;
      r = d.tableau->solve(d.program);
      if (r.status != RelaxationStatus::Optimal) return;
    }
  }

  // One side of a split, tried: whether it is proven to hold no whole
  // point the search could take, and its relaxation's cost.
  struct Side {
    bool closed = false;
    double objective = 0;
  };

  Side trySide(const Working& w, int column, long lo, long hi) {
    ++result_.parts;
    Working side{w.program, w.tableau};
    long& l = side.program.lower[static_cast<std::size_t>(column)];
    long& h = side.program.upper[static_cast<std::size_t>(column)];
    l = std::max(l, lo);
    h = std::min(h, hi);
    Side s;
    if (l > h) return {true, 0};
    side.tableau->setBounds(side.program, column);
    std::vector<int> changed;
    if (!propagate(side.program, whole_, changed)) return {true, 0};
    for (int c : changed) side.tableau->setBounds(side.program, c);
    const Relaxation r = side.tableau->solve(side.program);
    if (r.status == RelaxationStatus::Infeasible) {
      s.closed = provenBound(side.program, r.multiplier, false).above(0);
      s.objective = std::numeric_limits<double>::infinity();
      return s;
    }
    if (r.status != RelaxationStatus::Optimal) return s;
    s.objective = r.objective;
    if (result_.found)
      s.closed = provenBound(side.program, r.multiplier).ceiling() >= result_.value;
    return s;
  }

  // The whole columns off a whole value, the farthest first, at most
  // kTriedColumns of them.
  std::vector<int> fractionalColumns(const std::vector<double>& value) const {
    std::vector<std::pair<double, int>> off;
    for (std::size_t j = 0; j < value.size(); ++j) {
      if (!whole_[j]) continue;
      const double d = std::fabs(value[j] - std::round(value[j]));
      if (d > kWholeTolerance) off.push_back({-d, static_cast<int>(j)});
    }
    std::sort(off.begin(), off.end());
    std::vector<int> columns;
    for (std::size_t i = 0; i < off.size() && i < kTriedColumns; ++i)
      columns.push_back(off[i].second);
    return columns;
  }

  const LinearProgram& base_;
  const std::vector<bool>& whole_;
  const RowSeparator& separate_;
  const PointChecker& check_;
  WholeLimits limits_;
  long floor_;
  std::vector<LinearRow> globalRows_;
  std::vector<Part> parts_;
  WholeResult result_;
  bool unsettled_ = false;
  long nextDive_ = 0;
  long unsettledLower_ = std::numeric_limits<long>::max();
};

}  // namespace

WholeResult searchWhole(const LinearProgram& program, const std::vector<bool>& whole,
                        const RowSeparator& separate, const PointChecker& check,
                        const WholeLimits& limits, long floor) {
  return Search(program, whole, separate, check, limits, floor).run();
}

}  // namespace planning
