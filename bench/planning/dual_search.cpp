// Finds the dual solutions of the ranked programs (planning/assignment/
// ranked_programs.h) that the method on the optimal face bounds its ranks
// with, and writes them as planning/assignment/known_duals_list.inc. For each
// program it draws weeks of every kind (over the full range, generated,
// small, depot-sized, near the limit; for the cover also work on one day and
// weekend rules of every size), solves each program's relaxation by a ranked
// simplex of its own, and reads the dual solutions of each rank off the
// optimal basis. Then, on weeks drawn afresh, it counts how many the known
// duals (those already in the list and those found) settle on the face, and
// prints it. A tool, not run by ctest: what it writes is checked by the
// compiler (known_duals.cpp), and a dual solution it misses leaves the weeks
// that need it to the general method, never a wrong answer.
//
//   dual_search [WEEKS [SEED]] > planning/assignment/known_duals_list.inc
//   (20000 weeks per program, seed 1; the counts go to stderr)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "engine4/engine_facts.h"
#include "engine5/engine_facts.h"
#include "planning/assignment/cover.h"
#include "planning/assignment/known_duals.h"
#include "planning/assignment/optimal_face.h"
#include "planning/week/week_calculator.h"
#include "support/week.h"

namespace planning::ranked {

namespace {

using Rhs = std::array<long, kMaxRows>;

// A fraction, for the weights read off a basis (small whole numbers over the
// basis's determinant).
struct Fraction {
  long num = 0, den = 1;
};

Fraction fraction(long num, long den) {
  if (den < 0) num = -num, den = -den;
  const long g = std::gcd(std::labs(num), den);
  return g > 1 ? Fraction{num / g, den / g} : Fraction{num, den};
}
Fraction minus(Fraction a, Fraction b) {
  return fraction(a.num * b.den - b.num * a.den, a.den * b.den);
}
Fraction times(Fraction a, Fraction b) {
  return fraction(a.num * b.num, a.den * b.den);
}
Fraction over(Fraction a, Fraction b) {
  return fraction(a.num * b.den, a.den * b.num);
}
bool less(Fraction a, Fraction b) {
  return a.num * b.den < b.num * a.den;
}

// The ranked simplex of the tool: the program's columns, an artificial per
// row, the sum of the artificials ranked first and the program's ranks after
// it; the tableau kept fraction-free in doubles (whole numbers, D times their
// value), the most negative reduced cost of the first rank that has one
// entering, and the first that can after many steps.
class RankedSimplex {
 public:
  explicit RankedSimplex(const RankedProgram& p) : p_(p), m_(p.rows), n_(p.columns + p.rows) {}

  bool solve(const Rhs& b) {
    t_.assign(static_cast<std::size_t>(m_ + 1 + kRanks), std::vector<double>(n_ + 1, 0));
    basis_.assign(static_cast<std::size_t>(m_), 0);
    mayEnter_.assign(static_cast<std::size_t>(n_), false);
    d_ = 1;
    for (int j = 0; j < p_.columns; ++j) mayEnter_[j] = p_.present >> j & 1;
    for (int i = 0; i < m_; ++i) {
      for (int j = 0; j < p_.columns; ++j) at(i, j) = p_.column[j][i];
      at(i, n_) = static_cast<double>(b[i]);
      at(i, p_.columns + i) = 1;  // the artificial
      if (p_.sense[i] == Sense::AtMost) {
        basis_[i] = p_.patterns + i;  // the slack
      } else {
        basis_[i] = p_.columns + i;
        for (int j = 0; j <= n_; ++j) {
          if (j < p_.columns || j == n_) at(m_, j) -= at(i, j);
        }
      }
    }
    for (int r = 0; r < kRanks; ++r) {
      for (int j = 0; j < p_.columns; ++j) at(m_ + 1 + r, j) = p_.cost[r][j];
    }
    if (!optimize() || at(m_, n_) != 0) return false;
    for (int i = 0; i < m_; ++i) {  // artificials at 0 pivoted out
      if (basis_[i] < p_.columns) continue;
      for (int j = 0; j < p_.columns && basis_[i] >= p_.columns; ++j) {
        if (!mayEnter_[j] || at(i, j) == 0) continue;
        if (at(i, j) < 0) {
          for (int k = 0; k <= n_; ++k) at(i, k) = -at(i, k);
        }
        pivot(i, j);
      }
      if (basis_[i] >= p_.columns) return false;
    }
    for (int j = 0; j <= n_; ++j) at(m_, j) = 0;
    return optimize();
  }

  bool whole() const {
    for (int i = 0; i < m_; ++i) {
      if (std::fmod(at(i, n_), d_) != 0) return false;
    }
    return true;
  }
  long value(int rank) const { return std::lround(-at(m_ + 1 + rank, n_) / d_); }

  // The dual solutions of each rank at the optimal basis: y_r read from the
  // artificials' reduced costs, and the weights of the ranks above chosen so
  // that every column's reduced cost, ranks above folded in, is not below 0
  // (the basis is optimal rank by rank, so there are such weights).
  std::vector<KnownDual> duals() const {
    const int cols = p_.columns;
    std::vector<std::vector<Fraction>> reduced(kRanks, std::vector<Fraction>(cols));
    std::vector<std::vector<Fraction>> y(kRanks, std::vector<Fraction>(m_));
    const auto den = static_cast<long>(d_);
    for (int r = 0; r < kRanks; ++r) {
      for (int j = 0; j < cols; ++j) reduced[r][j] = fraction(std::lround(at(m_ + 1 + r, j)), den);
      for (int i = 0; i < m_; ++i) y[r][i] = fraction(-std::lround(at(m_ + 1 + r, cols + i)), den);
    }
    std::vector<KnownDual> out;
    for (int r = 0; r < kRanks; ++r) {
      std::vector<Fraction> a(static_cast<std::size_t>(r));
      std::vector<Fraction> rest = reduced[r];
      for (int q = r - 1; q >= 0; --q) {
        Fraction least{0, 1};
        for (int j = 0; j < cols; ++j) {
          if (!(p_.present >> j & 1) || reduced[q][j].num <= 0) continue;
          bool aboveZero = true;
          for (int s = 0; s < q; ++s) aboveZero &= reduced[s][j].num == 0;
          if (!aboveZero) continue;
          const Fraction ratio = over(rest[j], reduced[q][j]);
          if (less(ratio, least)) least = ratio;
        }
        a[q] = least;
        for (int j = 0; j < cols; ++j) rest[j] = minus(rest[j], times(least, reduced[q][j]));
      }
      std::vector<Fraction> w(static_cast<std::size_t>(m_));
      for (int i = 0; i < m_; ++i) {
        w[i] = y[r][i];
        for (int q = 0; q < r; ++q) w[i] = minus(w[i], times(a[q], y[q][i]));
      }
      long scale = 1;
      for (const Fraction& v : w) scale = std::lcm(scale, v.den);
      for (const Fraction& v : a) scale = std::lcm(scale, v.den);
      KnownDual dual;
      dual.rank = r;
      long g = scale;
      for (int i = 0; i < m_; ++i) g = std::gcd(g, std::labs(w[i].num * (scale / w[i].den)));
      for (int q = 0; q < r; ++q) g = std::gcd(g, std::labs(a[q].num * (scale / a[q].den)));
      for (int i = 0; i < m_; ++i)
        dual.row[i] = static_cast<int>(w[i].num * (scale / w[i].den) / g);
      for (int q = 0; q < r; ++q)
        dual.above[q] = static_cast<int>(a[q].num * (scale / a[q].den) / g);
      dual.scale = static_cast<int>(scale / g);
      out.push_back(dual);
    }
    return out;
  }

 private:
  double& at(int i, int j) { return t_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
  double at(int i, int j) const {
    return t_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }

  void pivot(int p, int q) {
    const double piv = at(p, q);
    for (int i = 0; i < m_ + 1 + kRanks; ++i) {
      if (i == p) continue;
      const double f = at(i, q);
      for (int j = 0; j <= n_; ++j) at(i, j) = std::nearbyint((piv * at(i, j) - f * at(p, j)) / d_);
    }
    d_ = piv;
    basis_[p] = q;
  }

  int entering(int step) const {
    const int rankRows = 1 + kRanks;
    if (step > 200) {
      for (int j = 0; j < n_; ++j) {
        if (!mayEnter_[j]) continue;
        for (int r = 0; r < rankRows; ++r) {
          const double c = at(m_ + r, j);
          if (c == 0) continue;
          if (c < 0) return j;
          break;
        }
      }
      return -1;
    }
    std::vector<char> open(mayEnter_.begin(), mayEnter_.end());
    for (int r = 0; r < rankRows; ++r) {
      int best = -1;
      double bestCost = 0;
      bool any = false;
      for (int j = 0; j < n_; ++j) {
        if (!open[j]) continue;
        const double c = at(m_ + r, j);
        if (c < bestCost) best = j, bestCost = c;
        open[j] = c == 0;
        any |= c == 0;
      }
      if (best >= 0 || !any) return best;
    }
    return -1;
  }

  int leaving(int q) const {
    int p = -1;
    for (int i = 0; i < m_; ++i) {
      if (at(i, q) <= 0) continue;
      if (p < 0) {
        p = i;
        continue;
      }
      const double l = at(i, n_) * at(p, q), r = at(p, n_) * at(i, q);
      if (l < r || (l == r && basis_[i] < basis_[p])) p = i;
    }
    return p;
  }

  bool optimize() {
    for (int step = 0; step < 4000; ++step) {
      const int q = entering(step);
      if (q < 0) return true;
      const int p = leaving(q);
      if (p < 0) return false;
      pivot(p, q);
    }
    return false;
  }

  const RankedProgram& p_;
  int m_, n_;
  std::vector<std::vector<double>> t_;
  std::vector<int> basis_;
  std::vector<char> mayEnter_;
  double d_ = 1;
};

// The right-hand sides of a program drawn from weeks of every kind.
class Draws {
 public:
  Draws(int offDays, ProgramKind kind, unsigned seed)
      : offDays_(offDays),
        kind_(kind),
        engine_(offDays == 3 ? engine4::facts() : engine5::facts()),
        calc_(engine_),
        rng_(seed) {}

  std::optional<Rhs> next() {
    const Week w = week(drawn_++);
    Rhs b{};
    if (kind_ == ProgramKind::Best) {
      const CalcState& s = calc_.calculate(w);
      for (int d = 0; d < kDays; ++d) b[d] = s.offByDay[d + 1];
      return b;
    }
    const WeekendRule rule = kind_ == ProgramKind::Cover ? WeekendRule{} : drawnRule();
    const Cover c = fullCover(offDays_, w, rule);
    if (!c.exists || c.runCount == 0 || (rule.given() && c.weekendsNeeded == 0))
      return std::nullopt;
    for (int d = 0; d < kDays; ++d) b[d] = c.runCount - w[d];
    b[kRunsRow] = c.runCount;
    b[kWeekendRow] = c.weekendsNeeded;
    return b;
  }

 private:
  Count uniform(Count lo, Count hi) { return std::uniform_int_distribution<Count>(lo, hi)(rng_); }

  Week week(long n) {
    const Count limit = engine_.weeklyLimit;
    for (;;) {
      Week w{};
      switch (n % 8) {
        case 0:
        case 1:
          for (Count& c : w) c = uniform(0, limit / 7);
          break;
        case 2:
          w = generatedWeek(rng_, limit);
          break;
        case 3:
          for (Count& c : w) c = uniform(0, 12);
          break;
        case 4:
          for (Count& c : w) c = uniform(0, 40);
          break;
        case 5:
          for (Count& c : w) c = uniform(0, 400);
          break;
        case 6:  // one busy day, or none at the weekend
          for (Count& c : w) c = uniform(0, 400);
          if (n % 3 == 0) w[static_cast<std::size_t>(uniform(0, 6))] = uniform(1000, 9999);
          if (n % 3 == 1) w[5] = w[6] = 0;
          break;
        default:
          for (Count& c : w) c = uniform(0, 9999);
          break;
      }
      Count total = 0;
      for (Count c : w) total += c;
      if (total <= limit) return w;
    }
  }

  WeekendRule drawnRule() {
    const int weeks = static_cast<int>(uniform(1, 8));
    return {static_cast<int>(uniform(1, weeks)), weeks};
  }

  int offDays_;
  ProgramKind kind_;
  const EngineFacts& engine_;
  WeekCalculator calc_;
  std::mt19937 rng_;
  long drawn_ = 0;
};

bool sameDual(const KnownDual& a, const KnownDual& b) {
  return std::tie(a.rank, a.row, a.above, a.scale) == std::tie(b.rank, b.row, b.above, b.scale);
}

const char* nameOf(int offDays, ProgramKind kind) {
  static const char* const names[2][3] = {
      {"kBestTwoDaysOff", "kCoverTwoDaysOff", "kCoverWithWeekendsTwoDaysOff"},
      {"kBestThreeDaysOff", "kCoverThreeDaysOff", "kCoverWithWeekendsThreeDaysOff"}};
  return names[offDays - 2][static_cast<int>(kind)];
}

}  // namespace

int search(int argc, char** argv) {
  const long weeks = argc > 1 ? std::atol(argv[1]) : 20000;
  const auto seed = static_cast<unsigned>(argc > 2 ? std::atol(argv[2]) : 1);
  std::printf(
      "// Written by bench/planning/dual_search: the dual solutions of the ranked\n"
      "// programs, rank by rank, found on drawn weeks. Run the tool again rather\n"
      "// than editing: {rank, row weights, weights of the ranks above, scale}.\n");
  for (const ProgramDualList& known : knownDualLists()) {
    const RankedProgram& p = rankedProgram(known.offDays, known.kind);
    std::vector<KnownDual> found(known.duals.begin(), known.duals.end());
    RankedSimplex simplex(p);
    Draws draws(known.offDays, known.kind, seed);
    long solved = 0, notWhole = 0;
    for (long i = 0; i < weeks; ++i) {
      const std::optional<Rhs> b = draws.next();
      if (!b) continue;
      if (!simplex.solve(*b)) continue;
      if (!simplex.whole()) {
        ++notWhole;
        continue;
      }
      ++solved;
      for (const KnownDual& d : simplex.duals()) {
        if (std::none_of(found.begin(), found.end(),
                         [&](const KnownDual& k) { return sameDual(k, d); }))
          found.push_back(d);
      }
    }
    std::sort(found.begin(), found.end(), [](const KnownDual& a, const KnownDual& b) {
      return std::tie(a.rank, a.row, a.above, a.scale) < std::tie(b.rank, b.row, b.above, b.scale);
    });
    std::printf("constexpr KnownDual %s[] = {\n", nameOf(known.offDays, known.kind));
    for (const KnownDual& d : found) {
      std::printf("    {%d, {", d.rank);
      for (int i = 0; i < kMaxRows; ++i) std::printf(i ? ", %d" : "%d", d.row[i]);
      std::printf("}, {%d, %d}, %d},\n", d.above[0], d.above[1], d.scale);
    }
    std::printf("};\n");
    // How many fresh weeks the known duals settle (those of the list the
    // program is built with: run the tool twice to count the new ones).
    Draws fresh(known.offDays, known.kind, seed + 7919);
    long tried = 0, settled = 0;
    for (long i = 0; i < weeks; ++i) {
      const std::optional<Rhs> b = fresh.next();
      if (!b) continue;
      ++tried;
      settled += face::settle(p, *b).has_value();
    }
    std::fprintf(stderr,
                 "%s: %zu dual solutions (%zu known before); %ld weeks solved, %ld with a "
                 "vertex not whole; of %ld fresh weeks %ld settled on the face by the known ones\n",
                 nameOf(known.offDays, known.kind), found.size(), known.duals.size(), solved,
                 notWhole, tried, settled);
  }
  return 0;
}

}  // namespace planning::ranked

int main(int argc, char** argv) {
  return planning::ranked::search(argc, argv);
}
