#include "planning/branch_and_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "core/fault.h"

namespace {

// A value this close to a whole number is taken as that number.
constexpr double kWholeTolerance = 1e-6;
// Rounds of added rows at one part before it is split anyway.
constexpr int kSeparationRounds = 30;

// Where a part's parent ended: its program (rows in the tableau's order)
// and the tableau of its last basis, from which the parts below it start.
struct Snapshot {
  LinearProgram program;
  SimplexTableau tableau;
  std::size_t globals = 0;  // the rows added everywhere that it holds
};

struct Part {
  std::shared_ptr<const Snapshot> from;  // none for the first part
  std::vector<ColumnBound> bounds;       // tightened beyond the parent's
  std::vector<LinearRow> rows;           // added beyond the parent's
  long lower = std::numeric_limits<long>::min();  // proven for its parent
};

// Whether the whole point meets every bound of its whole columns and every
// row over whole columns alone, in exact arithmetic (the other columns are
// the relaxation's, and the caller's check does not read them).
bool meets(const LinearProgram& p, const std::vector<bool>& whole, const std::vector<long>& point) {
  for (int j = 0; j < p.columns(); ++j) {
    const long v = point[static_cast<std::size_t>(j)];
    if (!whole[static_cast<std::size_t>(j)]) continue;
    if (v < p.lower[static_cast<std::size_t>(j)] || v > p.upper[static_cast<std::size_t>(j)]) return false;
  }
  for (const LinearRow& row : p.rows) {
    if (std::any_of(row.terms.begin(), row.terms.end(), [&](const ProgramTerm& t) { return !whole[static_cast<std::size_t>(t.column)]; }))
      continue;
    Wide sum = 0;
    for (const ProgramTerm& t : row.terms) sum += static_cast<Wide>(t.coefficient) * point[static_cast<std::size_t>(t.column)];
    if (row.lower != LinearProgram::kNone && sum < row.lower) return false;
    if (row.upper != LinearProgram::kNone && sum > row.upper) return false;
  }
  return true;
}

long costOf(const LinearProgram& p, const std::vector<long>& point) {
  long c = 0;
  for (int j = 0; j < p.columns(); ++j) c += p.cost[static_cast<std::size_t>(j)] * point[static_cast<std::size_t>(j)];
  return c;
}

class Search {
 public:
  Search(const LinearProgram& program, const std::vector<bool>& whole, const RowSeparator& separate,
         const PointChecker& check, const WholeLimits& limits, long floor)
      : base_(program), whole_(whole), separate_(separate), check_(check), limits_(limits), floor_(floor) {
    if (static_cast<int>(whole.size()) != program.columns()) throw InternalError("whole marks of another program");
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
      const int split = fractionalColumn(r.value);
      if (split >= 0) {
        const double v = r.value[static_cast<std::size_t>(split)];
        const long down = static_cast<long>(std::floor(v));
        auto snapshot = std::make_shared<const Snapshot>(Snapshot{p, *w.tableau, globalRows_.size()});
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
        case PointCheck::Verdict::Take: {
          const long value = costOf(base_, point);
          if (!result_.found || value < result_.value) {
            result_.found = true;
            result_.value = value;
            result_.point = std::move(point);
          }
          return;
        }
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
          auto snapshot = std::make_shared<const Snapshot>(Snapshot{p, *w.tableau, globalRows_.size()});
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

  // The whole column farthest from a whole value; -1 when all are whole.
  int fractionalColumn(const std::vector<double>& value) const {
    int best = -1;
    double farthest = kWholeTolerance;
    for (std::size_t j = 0; j < value.size(); ++j) {
      if (!whole_[j]) continue;
      const double off = std::fabs(value[j] - std::round(value[j]));
      if (off > farthest) {
        farthest = off;
        best = static_cast<int>(j);
      }
    }
    return best;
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
  long unsettledLower_ = std::numeric_limits<long>::max();
};

}  // namespace

WholeResult searchWhole(const LinearProgram& program, const std::vector<bool>& whole,
                         const RowSeparator& separate, const PointChecker& check,
                         const WholeLimits& limits, long floor) {
  return Search(program, whole, separate, check, limits, floor).run();
}
