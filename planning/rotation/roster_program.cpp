#include "planning/rotation/roster_program.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <optional>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/rotation/excursion_walk.h"
#include "planning/rotation/linear_branch_and_bound.h"
#include "planning/rotation/rotation_builder.h"
#include "planning/rotation/rotation_types.h"
#include "planning/rules/block_checks.h"
#include "planning/rules/cycle_check.h"
#include "planning/rules/line_shape.h"

// The model, and why it is exact.
//
// A line's start and end are block types (rotation_types.h); whether line b
// may follow line a depends on end(a) and start(b) only, and the blocks
// inside a line on the line alone, so lines whose own blocks break a rule
// take no part and the others are counted by pattern: y_p lines of pattern
// p. A line has Saturday and Sunday off exactly when its end is a block of
// two days off or more: its end is a hub, of which a variant has at most
// two (Sa-Su and Fr-Su off). Hubs that the same starts may follow are one
// hub class: what may come after a weekend-off line depends only on its
// class.
//
// With a weekend rule (at least A weekend-off lines in any B consecutive
// lines). Read the cycle from a weekend-off line: it is a round of
// excursions, each the lines after one weekend-off line up to and with the
// next, d lines that are not weekend-off (its depth) and then one that is.
// The rule holds exactly when every A consecutive excursions (counted
// round the cycle as often as needed) hold at most L = B - A lines that are
// not weekend-off: with p_i the places of the weekend-off lines, the
// window after p_i holds A of them exactly when p_{i+A} - p_i <= B, and
// every window holds A when every window after a weekend-off line does (a
// window from any place holds the next A after the last weekend-off line
// before it). So no excursion is deeper than L.
//   The excursions from the lines ending in hub class u, layered by depth:
//   f[u][d][g] lines of group g (one start and one end type, not
//   weekend-off) at depth d (1..L), c[u][d][h] excursions from u of depth d
//   (0..L) that end with a line of weekend-off group h. Each group's
//   layers sum to its lines; each class starts as many excursions as lines
//   end in it. At layer (u, d) the lines of depth d (or, at d = 0, the
//   weekend-off lines of class u) are followed by the lines of depth d + 1
//   and the excursions that end at depth d: a transportation of the ends
//   to the starts through the junctions the rules allow, which exists
//   exactly when the totals are equal and every set X of end types has at
//   most as many lines as the starts that may follow some type of X (Hall's
//   condition; these rows are added as the relaxation breaks them).
//   With A >= 2 the excursions' order matters too: z counts the steps of a
//   walk through states (v, t), v the class the last excursion ended in
//   and t the depths of the last A - 1 excursions, a step taking an
//   excursion from v to v' of depth d where the depths of t and d sum to L
//   at most; the steps of each kind are the excursions of that kind, and
//   every state is left as often as it is entered.
// A rotation gives such counts: its excursions in layers, its junctions in
// each layer, and its round of excursions as a closed walk, joined. Whole
// counts give a rotation: each layer's transportation is whole; following
// its junctions from each line of class u, layer by layer, splits the
// lines into excursions of the counted kinds (each layer's starts are its
// lines of the next depth and its ends, so no path stops but at a
// weekend-off line); a joined walk (checked on every whole point, and when
// its states fall apart the search is split three ways: a state of one part
// unused, one of another unused, or a step between the parts) is an
// Eulerian circuit of its steps, and its excursions in that order are a
// cycle in which every junction is one the rules allow and every A
// consecutive excursions are within L. With A = 1 any order of the
// excursions from a class does; they are joined when both classes are
// there and an excursion goes from one to the other (split like the walk).
// Every lines passes through a hub, so the lines are one cycle.
//
// Without a weekend rule. The junctions x[e][s] between end and start types
// the rules allow; every end type is followed as often as lines end in it,
// every start preceded as often as lines start with it, and the lines and
// junctions join every type (checked on every whole point, the search split
// as above when they fall apart): the balanced, joined multigraph of lines
// and junctions has an Eulerian circuit, and its lines in that order are a
// cycle (rotation_types.h).
//
// The lines are what the question allows (the given counts; the counts
// whose days off per day are given; any runs whose work covers each day's
// need), and the best is the least of the ranked costs. The search is
// branch and bound (linear_branch_and_bound.h): exact when it ends within
// its parts. Every roster given is walked day by day before it is given.
//
// Why one file: the model's columns (lines, layers, excursions, the walk's
// steps, the places), the rows added as whole points break them, the check
// of a whole point and the roster read back from it all index the same
// tables of RosterProgram, which the proof above ties together; the
// stages below it only ask it questions.

namespace planning {

namespace {

using pattern_codes::Split;

constexpr double kViolation = 1e-7;
// The relaxations the order of one set of excursions may take.
constexpr long kWalkParts = 3000;
// The most steps of a walk that go into the program.
constexpr std::size_t kMostProgramSteps = 400;
// The relaxations the program of shallow excursions may take on given
// lines, the walk before the places are tried, and either after.
constexpr long kOrderParts = 4000;
constexpr long kWalkFirstParts = 300;
constexpr long kPlacesParts = 1500;
constexpr long kWalkLastParts = 600;
// The relaxations the rank may take decided a step at a time, when the
// stages end first.
constexpr long kStepParts = 3000;
// The places are tried when the window leaves little room: the excursions
// summed over every window fall short of the most they may hold by at most
// this many lines.
constexpr long kPlacesSlack = 8;

// The most places round the cycle (weekend-off lines) the order of the
// excursions is given in, when a question asks for places, and the most
// places times depths (each place has a column per kind of excursion).
constexpr long kMostPlaces = 64;
constexpr long kMostPlaceDepths = 160;

struct PatternLine {
  int code = 0;
  int start = 0, end = 0;  // block types
  bool weekend = false;
  Split split = Split::None;
  int column = -1;
  int group = -1;
};

struct Group {
  int start = 0, end = 0;
  bool weekend = false;
  std::vector<std::size_t> patterns;
};

struct Excursion {
  int from = 0, to = 0;  // classes
  int depth = 0;
  std::vector<int> groups;  // the lines not weekend-off, in order
  int closing = 0;          // the weekend-off group
};

// The most runs the question's lines may have.
Count runsAtMostOf(const RosterQuestion& q) {
  switch (q.choice) {
    case LineChoice::Given: {
      long n = 0;
      for (Count c : q.lineCount) n += c;
      return static_cast<Count>(n);
    }
    case LineChoice::DaysOff: {
      long n = 0;
      for (Count c : q.offByDay) n += c;
      return static_cast<Count>(n / q.offDaysPerRun);
    }
    case LineChoice::Cover:
      return q.mostRuns;
  }
  return 0;
}

class RosterProgram {
 public:
  explicit RosterProgram(const RosterQuestion& q)
      : q_(q), junctions_(junctionsOf(q.rules.blocks)) {}

  Roster solve() {
    Roster r;
    if (!collectPatterns()) return r;  // a given line breaks a rule by its own days
    if (trivial(r)) return r;
    build();
    if (unsettledModel_) {
      r.outcome = RosterOutcome::Unsettled;
      r.provenFloor = q_.choice == LineChoice::Cover ? q_.fewestRuns : q_.splitFloor;
      return r;
    }
    return search();
  }

 private:
  // The patterns the lines may take; false when a given line may not.
  bool collectPatterns() {
    const auto codes = pattern_codes::all(q_.offDaysPerRun);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const LineShape shape = lineShapeOf(codes[i]);
      const bool allowed = innerBlocksMeetRules(shape, q_.rules.blocks);
      bool candidate = allowed;
      if (q_.choice == LineChoice::Given) {
        const Count n = i < q_.lineCount.size() ? q_.lineCount[i] : 0;
        if (n > 0 && !allowed) return false;
        candidate = n > 0;
      } else if (q_.choice == LineChoice::DaysOff) {
        for (int d = 1; d <= 7; ++d) {
          if (pattern_codes::holdsDay(codes[i], d) &&
              q_.offByDay[static_cast<std::size_t>(d - 1)] <= 0)
            candidate = false;
        }
      }
      if (!q_.patternsAllowed.empty() && !q_.patternsAllowed[i]) {
        if (q_.choice == LineChoice::Given && candidate) return false;
        candidate = false;
      }
      place_.push_back(candidate ? static_cast<int>(patterns_.size()) : -1);
      if (!candidate) continue;
      PatternLine p;
      p.code = codes[i];
      p.start = blockTypeOf(shape.first);
      p.end = blockTypeOf(shape.last);
      p.weekend = shape.weekendOff();
      p.split = pattern_codes::splitOf(codes[i], q_.offDaysPerRun);
      patterns_.push_back(p);
    }
    return true;
  }

  Count runsAtMost() const { return runsAtMostOf(q_); }

  // No lines at all: the empty roster, when the question allows it.
  bool trivial(Roster& r) const {
    if (runsAtMost() > 0) return false;
    const bool coverNeedsRuns =
        q_.choice == LineChoice::Cover &&
        std::any_of(q_.need.begin(), q_.need.end(), [](Count c) { return c > 0; });
    r.outcome = coverNeedsRuns ? RosterOutcome::None : RosterOutcome::Found;
    return true;
  }

  // ---- the program ----

  void build() {
    const Count most = runsAtMost();
    for (PatternLine& p : patterns_) {
      p.column = program_.addColumn(0, most, 0);
      auto g = std::find_if(groups_.begin(), groups_.end(),
                            [&](const Group& x) { return x.start == p.start && x.end == p.end; });
      if (g == groups_.end())
        g = groups_.insert(groups_.end(), Group{p.start, p.end, p.weekend, {}});
      g->patterns.push_back(static_cast<std::size_t>(&p - patterns_.data()));
      p.group = static_cast<int>(g - groups_.begin());
    }
    questionRows();
    if (q_.rules.weekendsOff.given()) {
      buildLayers();
    } else {
      buildJunctions();
    }
    whole_.assign(static_cast<std::size_t>(program_.columns()), true);
  }

  void questionRows() {
    if (q_.rankCap >= 0) {
      // The rank's cost as a row: no roster ranked worse than the cap.
      const long weight = static_cast<long>(runsAtMost()) + 1;
      std::vector<ProgramTerm> terms;
      for (const PatternLine& p : patterns_) {
        const long c = (p.split != Split::None ? weight : 0) + (p.split == Split::Second ? 1 : 0);
        if (c > 0) terms.push_back({p.column, c});
      }
      program_.addRow(std::move(terms), LinearProgram::kNone, q_.rankCap);
    }
    switch (q_.choice) {
      case LineChoice::Given:
        for (std::size_t i = 0; i < place_.size(); ++i) {
          if (place_[i] < 0) continue;
          const PatternLine& p = patterns_[static_cast<std::size_t>(place_[i])];
          program_.lower[static_cast<std::size_t>(p.column)] = q_.lineCount[i];
          program_.upper[static_cast<std::size_t>(p.column)] = q_.lineCount[i];
        }
        break;
      case LineChoice::DaysOff:
        for (int d = 1; d <= 7; ++d) {
          std::vector<ProgramTerm> terms;
          for (const PatternLine& p : patterns_) {
            if (pattern_codes::holdsDay(p.code, d)) terms.push_back({p.column, 1});
          }
          const Count off = q_.offByDay[static_cast<std::size_t>(d - 1)];
          program_.addRow(std::move(terms), off, off);
        }
        break;
      case LineChoice::Cover: {
        runs_ = program_.addColumn(q_.fewestRuns, q_.mostRuns, 0);
        std::vector<ProgramTerm> all{{runs_, -1}};
        for (const PatternLine& p : patterns_) all.push_back({p.column, 1});
        program_.addRow(std::move(all), 0, 0);
        for (int d = 1; d <= 7; ++d) {
          std::vector<ProgramTerm> terms{{runs_, -1}};
          for (const PatternLine& p : patterns_) {
            if (pattern_codes::holdsDay(p.code, d)) terms.push_back({p.column, 1});
          }
          program_.addRow(std::move(terms), LinearProgram::kNone,
                          -q_.need[static_cast<std::size_t>(d - 1)]);
        }
        break;
      }
    }
  }

  std::uint16_t startsPresent() const {
    std::uint16_t m = 0;
    for (const Group& g : groups_) m |= static_cast<std::uint16_t>(1u << g.start);
    return m;
  }

  // The hub classes: the ends of weekend-off lines, joined when the same
  // starts may follow them.
  void findClasses() {
    const std::uint16_t starts = startsPresent();
    classOfEnd_.fill(-1);
    for (const Group& g : groups_) {
      if (!g.weekend || classOfEnd_[static_cast<std::size_t>(g.end)] >= 0) continue;
      const std::uint16_t after = junctions_.startsAfter[static_cast<std::size_t>(g.end)] & starts;
      int cls = -1;
      for (std::size_t k = 0; k < classFollows_.size(); ++k) {
        if (classFollows_[k] == after) cls = static_cast<int>(k);
      }
      if (cls < 0) {
        cls = static_cast<int>(classFollows_.size());
        classFollows_.push_back(after);
        classEnd_.push_back(g.end);
      }
      classOfEnd_[static_cast<std::size_t>(g.end)] = cls;
    }
  }

  bool follows(std::uint16_t mask, int start) const { return (mask >> start & 1) != 0; }

  void buildLayers() {
    const WeekendRule& rule = q_.rules.weekendsOff;
    depth_ = rule.weeks - rule.weekends;
    findClasses();
    const std::size_t classes = classFollows_.size();
    const std::size_t layers = static_cast<std::size_t>(depth_) + 1;
    const Count most = runsAtMost();
    // Which groups can stand at which depth: reached from the class, and
    // able to reach a weekend-off line within the depth left.
    std::vector<std::vector<bool>> closes(layers, std::vector<bool>(groups_.size(), false));
    for (std::size_t k = 0; k < layers; ++k) {
      for (std::size_t g = 0; g < groups_.size(); ++g) {
        if (groups_[g].weekend) continue;
        for (std::size_t h = 0; h < groups_.size(); ++h) {
          const bool next = k == 0 ? groups_[h].weekend : (!groups_[h].weekend && closes[k - 1][h]);
          if ((next || (k > 0 && groups_[h].weekend)) &&
              junctions_.allowed(groups_[g].end, groups_[h].start))
            closes[k][g] = true;
        }
      }
    }
    fCol_.assign(classes,
                 std::vector<std::vector<int>>(layers, std::vector<int>(groups_.size(), -1)));
    cCol_ = fCol_;
    for (std::size_t u = 0; u < classes; ++u) {
      std::vector<bool> reached(groups_.size(), false);
      for (std::size_t g = 0; g < groups_.size(); ++g)
        reached[g] = !groups_[g].weekend && follows(classFollows_[u], groups_[g].start);
      for (std::size_t d = 1; d < layers; ++d) {
        for (std::size_t g = 0; g < groups_.size(); ++g) {
          if (reached[g] && closes[layers - 1 - d][g])
            fCol_[u][d][g] = program_.addColumn(0, most, 0);
        }
        std::vector<bool> next(groups_.size(), false);
        for (std::size_t g = 0; g < groups_.size(); ++g) {
          if (fCol_[u][d][g] < 0) continue;
          for (std::size_t h = 0; h < groups_.size(); ++h) {
            if (!groups_[h].weekend && junctions_.allowed(groups_[g].end, groups_[h].start))
              next[h] = true;
          }
        }
        reached = next;
      }
      for (std::size_t d = 0; d < layers; ++d) {
        for (std::size_t h = 0; h < groups_.size(); ++h) {
          if (!groups_[h].weekend) continue;
          bool can = d == 0 && follows(classFollows_[u], groups_[h].start);
          for (std::size_t g = 0; d > 0 && g < groups_.size() && !can; ++g) {
            can = fCol_[u][d][g] >= 0 && junctions_.allowed(groups_[g].end, groups_[h].start);
          }
          if (can) cCol_[u][d][h] = program_.addColumn(0, most, 0);
        }
      }
    }
    // Each group's layers hold its lines.
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      std::vector<ProgramTerm> terms;
      for (std::size_t u = 0; u < classes; ++u) {
        for (std::size_t d = 0; d < layers; ++d) {
          const int col = groups_[g].weekend ? cCol_[u][d][g] : fCol_[u][d][g];
          if (col >= 0) terms.push_back({col, 1});
        }
      }
      for (std::size_t p : groups_[g].patterns) terms.push_back({patterns_[p].column, -1});
      program_.addRow(std::move(terms), 0, 0);
    }
    // Each layer's ends are followed by the next layer's lines and the
    // excursions that end there.
    for (std::size_t u = 0; u < classes; ++u) {
      for (std::size_t d = 0; d < layers; ++d) {
        std::vector<ProgramTerm> terms;
        if (d == 0) {
          for (const PatternLine& p : patterns_) {
            if (p.weekend && classOfEnd_[static_cast<std::size_t>(p.end)] == static_cast<int>(u))
              terms.push_back({p.column, 1});
          }
        } else {
          for (std::size_t g = 0; g < groups_.size(); ++g) {
            if (fCol_[u][d][g] >= 0) terms.push_back({fCol_[u][d][g], 1});
          }
        }
        for (std::size_t g = 0; g < groups_.size(); ++g) {
          if (d + 1 < layers && fCol_[u][d + 1][g] >= 0) terms.push_back({fCol_[u][d + 1][g], -1});
          if (cCol_[u][d][g] >= 0) terms.push_back({cCol_[u][d][g], -1});
        }
        program_.addRow(std::move(terms), 0, 0);
      }
    }
    buildWalk();
  }

  // The excursions from class u of depth d that end in class v.
  std::vector<ProgramTerm> excursionsOf(std::size_t u, std::size_t v, std::size_t d) const {
    std::vector<ProgramTerm> terms;
    for (std::size_t h = 0; h < groups_.size(); ++h) {
      if (cCol_[u][d][h] >= 0 &&
          classOfEnd_[static_cast<std::size_t>(groups_[h].end)] == static_cast<int>(v))
        terms.push_back({cCol_[u][d][h], 1});
    }
    return terms;
  }

  // The kinds of excursion (from class, to class, depth), a whole column
  // counting each, and the walk of their order (excursion_walk.h).
  void buildWalk() {
    const std::size_t classes = classFollows_.size();
    const std::size_t layers = static_cast<std::size_t>(depth_) + 1;
    const Count most = runsAtMost();
    std::vector<ExcursionKind> kinds;
    for (std::size_t u = 0; u < classes; ++u) {
      for (std::size_t v = 0; v < classes; ++v) {
        for (std::size_t d = 0; d < layers; ++d) {
          std::vector<ProgramTerm> terms = excursionsOf(u, v, d);
          if (terms.empty()) continue;
          const int col = program_.addColumn(0, most, 0);
          for (ProgramTerm& t : terms) t.coefficient = -1;
          terms.push_back({col, 1});
          program_.addRow(std::move(terms), 0, 0);
          kinds.push_back({static_cast<int>(u), static_cast<int>(v), static_cast<int>(d)});
          kindColumn_.push_back(col);
        }
      }
    }
    const WeekendRule& rule = q_.rules.weekendsOff;
    walkKinds_ = kinds;
    if (q_.order == ExcursionOrder::Unordered) return;
    if (placesAsked()) {
      buildPlaces(static_cast<int>(classes));
      return;
    }
    walk_.emplace(static_cast<int>(classes), rule.weekends, depth_, kinds);
    if (walk_->tooLarge()) {
      unsettledModel_ = true;
      return;
    }
    // A walk of few steps goes into the program, whose relaxation it makes
    // the stronger; a longer one is only asked of each whole point.
    if (walk_->steps() <= kMostProgramSteps)
      stepColumn_ = walk_->addTo(program_, kindColumn_, most);
    if (q_.choice == LineChoice::Given && rule.weekends >= 2) packingRows(kinds);
  }

  bool placesAsked() const {
    return q_.order == ExcursionOrder::Places && q_.choice == LineChoice::Given &&
           q_.rules.weekendsOff.weekends >= 2 && givenWeekendLines() <= kMostPlaces;
  }

  long givenWeekendLines() const {
    long w = 0;
    for (std::size_t i = 0; i < place_.size(); ++i) {
      if (place_[i] >= 0 && patterns_[static_cast<std::size_t>(place_[i])].weekend)
        w += q_.lineCount[i];
    }
    return w;
  }

  // The order of the excursions as places 0..w-1 round the cycle, each
  // holding one excursion: slot[i][k] = 1 when place i holds one of kind k.
  // Each place starts from the class the one before ended in, every A
  // consecutive places (round the cycle, as often as needed) hold depths
  // summing to L at most, and the places of each kind are as many as its
  // excursions. Turned round, any cycle has an excursion of its greatest
  // depth in place 0. With places the search reads the order off every
  // whole point: no walk to join.
  void buildPlaces(int classes) {
    const long w = givenWeekendLines();
    const std::size_t kinds = walkKinds_.size();
    slot_.assign(static_cast<std::size_t>(w), std::vector<int>(kinds, -1));
    for (auto& place : slot_) {
      std::vector<ProgramTerm> one;
      for (std::size_t k = 0; k < kinds; ++k) {
        place[k] = program_.addColumn(0, 1, 0);
        one.push_back({place[k], 1});
      }
      program_.addRow(std::move(one), 1, 1);
    }
    const auto depthTerms = [&](std::size_t i, long sign, std::vector<ProgramTerm>& terms) {
      for (std::size_t k = 0; k < kinds; ++k) {
        if (walkKinds_[k].depth > 0) terms.push_back({slot_[i][k], sign * walkKinds_[k].depth});
      }
    };
    for (std::size_t i = 0; i < slot_.size(); ++i) {
      const std::size_t next = (i + 1) % slot_.size();
      for (int v = 0; v < classes; ++v) {
        std::vector<ProgramTerm> terms;
        for (std::size_t k = 0; k < kinds; ++k) {
          if (walkKinds_[k].to == v) terms.push_back({slot_[i][k], 1});
          if (walkKinds_[k].from == v) terms.push_back({slot_[next][k], -1});
        }
        program_.addRow(std::move(terms), 0, 0);
      }
      // The window from place i: its depths sum to L at most, and so it
      // holds at most floor(L / t) excursions of depth t or more.
      for (int t = 0; t <= depth_; ++t) {
        std::vector<ProgramTerm> window;
        for (long j = 0; j < q_.rules.weekendsOff.weekends; ++j) {
          const std::size_t at = (i + static_cast<std::size_t>(j)) % slot_.size();
          if (t == 0) {
            depthTerms(at, 1, window);
            continue;
          }
          for (std::size_t k = 0; k < kinds; ++k) {
            if (walkKinds_[k].depth >= t) window.push_back({slot_[at][k], 1});
          }
        }
        if (t == 0 || depth_ / t < q_.rules.weekendsOff.weekends)
          program_.addRow(std::move(window), LinearProgram::kNone, t == 0 ? depth_ : depth_ / t);
      }
      if (i > 0) {
        std::vector<ProgramTerm> first;
        depthTerms(0, 1, first);
        depthTerms(i, -1, first);
        program_.addRow(std::move(first), 0, LinearProgram::kNone);
      }
    }
    for (std::size_t k = 0; k < kinds; ++k) {
      std::vector<ProgramTerm> terms{{kindColumn_[k], -1}};
      for (const auto& place : slot_) terms.push_back({place[k], 1});
      program_.addRow(std::move(terms), 0, 0);
    }
  }

  // With the weekend-off lines w known: any A consecutive excursions hold
  // at most floor(L / t) of depth t or more (more would sum past L), and
  // summed over the w windows each excursion counts A times, so at most
  // floor(w floor(L / t) / A) excursions are of depth t or more.
  void packingRows(const std::vector<ExcursionKind>& kinds) {
    long w = 0;
    for (std::size_t i = 0; i < place_.size(); ++i) {
      if (place_[i] >= 0 && patterns_[static_cast<std::size_t>(place_[i])].weekend)
        w += q_.lineCount[i];
    }
    const long a = q_.rules.weekendsOff.weekends;
    for (int t = 1; t <= depth_; ++t) {
      std::vector<ProgramTerm> terms;
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k].depth >= t) terms.push_back({kindColumn_[k], 1});
      }
      if (!terms.empty())
        program_.addRow(std::move(terms), LinearProgram::kNone, w * (depth_ / t) / a);
    }
  }

  void buildJunctions() {
    std::uint16_t ends = 0, starts = 0;
    for (const Group& g : groups_) {
      ends |= static_cast<std::uint16_t>(1u << g.end);
      starts |= static_cast<std::uint16_t>(1u << g.start);
    }
    const Count most = runsAtMost();
    for (auto& row : xCol_) row.fill(-1);
    for (int e = 0; e < kBlockTypes; ++e) {
      if ((ends >> e & 1) == 0) continue;
      for (int s = 0; s < kBlockTypes; ++s) {
        if ((starts >> s & 1) != 0 && junctions_.allowed(e, s))
          xCol_[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)] =
              program_.addColumn(0, most, 0);
      }
    }
    for (int side = 0; side < 2; ++side) {
      for (int t = 0; t < kBlockTypes; ++t) {
        if (((side == 0 ? ends : starts) >> t & 1) == 0) continue;
        std::vector<ProgramTerm> terms;
        for (int o = 0; o < kBlockTypes; ++o) {
          const int col = side == 0
                              ? xCol_[static_cast<std::size_t>(t)][static_cast<std::size_t>(o)]
                              : xCol_[static_cast<std::size_t>(o)][static_cast<std::size_t>(t)];
          if (col >= 0) terms.push_back({col, 1});
        }
        for (const PatternLine& p : patterns_) {
          if ((side == 0 ? p.end : p.start) == t) terms.push_back({p.column, -1});
        }
        program_.addRow(std::move(terms), 0, 0);
      }
    }
  }

  // ---- Hall's condition at each layer ----

  // The ends present at layer (u, d) and, for a set of them, the row
  // sum over X of the lines - sum over N(X) of what follows <= 0.
  std::vector<int> layerEnds(std::size_t u, std::size_t d) const {
    std::vector<int> ends;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (fCol_[u][d][g] >= 0 && std::find(ends.begin(), ends.end(), groups_[g].end) == ends.end())
        ends.push_back(groups_[g].end);
    }
    return ends;
  }

  std::vector<ProgramTerm> hallRow(std::size_t u, std::size_t d, std::uint16_t endSet) const {
    std::uint16_t after = 0;
    for (int e = 0; e < kBlockTypes; ++e) {
      if ((endSet >> e & 1) != 0) after |= junctions_.startsAfter[static_cast<std::size_t>(e)];
    }
    std::vector<ProgramTerm> terms;
    const std::size_t layers = static_cast<std::size_t>(depth_) + 1;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (fCol_[u][d][g] >= 0 && (endSet >> groups_[g].end & 1) != 0)
        terms.push_back({fCol_[u][d][g], 1});
      if (!follows(after, groups_[g].start)) continue;
      if (d + 1 < layers && fCol_[u][d + 1][g] >= 0) terms.push_back({fCol_[u][d + 1][g], -1});
      if (cCol_[u][d][g] >= 0) terms.push_back({cCol_[u][d][g], -1});
    }
    return terms;
  }

  template <typename Value>
  std::vector<LinearRow> brokenHallRows(const std::vector<Value>& value, double tolerance) const {
    std::vector<LinearRow> rows;
    if (!q_.rules.weekendsOff.given()) return rows;
    const std::size_t layers = static_cast<std::size_t>(depth_) + 1;
    for (std::size_t u = 0; u < classFollows_.size(); ++u) {
      for (std::size_t d = 1; d < layers; ++d) {
        const std::vector<int> ends = layerEnds(u, d);
        double worst = tolerance;
        std::vector<ProgramTerm> worstRow;
        for (std::uint32_t pick = 1; pick < (1u << ends.size()); ++pick) {
          std::uint16_t set = 0;
          for (std::size_t i = 0; i < ends.size(); ++i) {
            if ((pick >> i & 1) != 0) set |= static_cast<std::uint16_t>(1u << ends[i]);
          }
          std::vector<ProgramTerm> row = hallRow(u, d, set);
          double sum = 0;
          for (const ProgramTerm& t : row)
            sum += static_cast<double>(t.coefficient) *
                   static_cast<double>(value[static_cast<std::size_t>(t.column)]);
          if (sum > worst) {
            worst = sum;
            worstRow = std::move(row);
          }
        }
        if (!worstRow.empty()) rows.push_back({std::move(worstRow), LinearProgram::kNone, 0});
      }
    }
    return rows;
  }

  // ---- the check of a whole point ----

  // A split round parts of a graph that fell apart: node a unused, node b
  // unused, or a step between a's part and the rest.
  PointCheck splitApart(const std::vector<ProgramTerm>& usesA,
                        const std::vector<ProgramTerm>& usesB,
                        const std::vector<ProgramTerm>& crossing) const {
    PointCheck c;
    c.verdict = PointCheck::Verdict::Split;
    for (const std::vector<ProgramTerm>* uses : {&usesA, &usesB}) {
      SearchBranch b;
      for (const ProgramTerm& t : *uses) b.bounds.push_back({t.column, 0, 0});
      c.branches.push_back(std::move(b));
    }
    SearchBranch joined;
    joined.rows.push_back({crossing, 1, LinearProgram::kNone});
    c.branches.push_back(std::move(joined));
    return c;
  }

  PointCheck check(const std::vector<long>& point) const {
    if (!q_.rules.weekendsOff.given()) return checkJunctions(point);
    std::vector<LinearRow> cuts = brokenHallRows(point, 0.5);
    if (!cuts.empty()) {
      PointCheck c;
      c.verdict = PointCheck::Verdict::Cut;
      c.rows = std::move(cuts);
      return c;
    }
    if (!slot_.empty() || q_.order == ExcursionOrder::Unordered) return {};
    if (!stepColumn_.empty() && walk_->roundOf(stepColumn_, point).outcome == WalkOutcome::Found)
      return {};
    // The walk falls apart, or is not in the program. Another walk of the
    // same excursions may not fall apart; else the search splits round the
    // parts, or without the walk in the program round these counts.
    const WalkRound other = walk_->arrange(kindCounts(point), kWalkParts);
    PointCheck c;
    if (other.outcome == WalkOutcome::Found) return c;
    if (other.outcome == WalkOutcome::Unsettled) {
      c.verdict = PointCheck::Verdict::GiveUp;
      return c;
    }
    if (!stepColumn_.empty()) return walk_->splitApart(stepColumn_, point);
    // No order of these excursions: the counts of the kinds must differ
    // somewhere, the first that differs below or above.
    c.verdict = PointCheck::Verdict::Split;
    std::vector<ColumnBound> same;
    for (int col : kindColumn_) {
      const long v = point[static_cast<std::size_t>(col)];
      if (v > 0) {
        c.branches.push_back({same, {}});
        c.branches.back().bounds.push_back({col, 0, v - 1});
      }
      c.branches.push_back({same, {}});
      c.branches.back().bounds.push_back({col, v + 1, std::numeric_limits<long>::max()});
      same.push_back({col, v, v});
    }
    return c;
  }

  std::vector<long> kindCounts(const std::vector<long>& point) const {
    std::vector<long> counts;
    for (int col : kindColumn_) counts.push_back(point[static_cast<std::size_t>(col)]);
    return counts;
  }

  // Without a weekend rule: the lines and the junctions join every type.
  PointCheck checkJunctions(const std::vector<long>& point) const {
    // Nodes: end types 0..13, start types 14..27.
    std::array<int, 2 * kBlockTypes> parent{};
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    const auto root = [&](int x) {
      while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
      return x;
    };
    std::array<bool, 2 * kBlockTypes> used{};
    const auto join = [&](int e, int s) {
      used[static_cast<std::size_t>(e)] = used[static_cast<std::size_t>(kBlockTypes + s)] = true;
      parent[static_cast<std::size_t>(root(e))] = root(kBlockTypes + s);
    };
    for (const PatternLine& p : patterns_) {
      if (point[static_cast<std::size_t>(p.column)] > 0) join(p.end, p.start);
    }
    for (int e = 0; e < kBlockTypes; ++e) {
      for (int s = 0; s < kBlockTypes; ++s) {
        const int col = xCol_[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)];
        if (col >= 0 && point[static_cast<std::size_t>(col)] > 0) join(e, s);
      }
    }
    int a = -1, b = -1;
    for (int i = 0; i < 2 * kBlockTypes; ++i) {
      if (!used[static_cast<std::size_t>(i)]) continue;
      if (a < 0) {
        a = i;
      } else if (root(i) != root(a)) {
        b = i;
        break;
      }
    }
    if (b < 0) return {};
    const auto usesOf = [&](int node) {
      std::vector<ProgramTerm> uses;
      for (const PatternLine& p : patterns_) {
        if (p.end == node || kBlockTypes + p.start == node) uses.push_back({p.column, 1});
      }
      return uses;
    };
    // A joined roster crosses between a's part and the rest by a junction
    // or by a line.
    std::vector<ProgramTerm> crossing;
    const auto inPart = [&](int node) { return root(node) == root(a); };
    for (int e = 0; e < kBlockTypes; ++e) {
      for (int s = 0; s < kBlockTypes; ++s) {
        const int col = xCol_[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)];
        if (col >= 0 && inPart(e) != inPart(kBlockTypes + s)) crossing.push_back({col, 1});
      }
    }
    for (const PatternLine& p : patterns_) {
      if (inPart(p.end) != inPart(kBlockTypes + p.start)) crossing.push_back({p.column, 1});
    }
    return splitApart(usesOf(a), usesOf(b), crossing);
  }

  // ---- the search ----

  void setSplitCost(long weight) {
    for (const PatternLine& p : patterns_) {
      const long c = (p.split != Split::None ? weight : 0) + (p.split == Split::Second ? 1 : 0);
      program_.cost[static_cast<std::size_t>(p.column)] = c;
    }
  }

  WholeResult runSearch(long floor, long& parts) {
    WholeLimits limits;
    limits.parts = std::max(1L, q_.partLimit - parts);
    const RowSeparator separate = [this](const std::vector<double>& v) {
      return brokenHallRows(v, kViolation);
    };
    const PointChecker checker = [this](const std::vector<long>& p) { return check(p); };
    WholeResult s = searchWhole(program_, whole_, separate, checker, limits, floor);
    parts += s.parts;
    return s;
  }

  Roster search() {
    Roster r;
    long parts = 0;
    std::vector<long> point;
    if (q_.choice == LineChoice::Cover && q_.rank) {
      program_.cost[static_cast<std::size_t>(runs_)] = 1;
      const WholeResult least = runSearch(q_.fewestRuns, parts);
      program_.cost[static_cast<std::size_t>(runs_)] = 0;
      if (least.outcome != WholeOutcome::Optimal) return settle(r, least, parts, least.provenLower);
      const long runs = least.point[static_cast<std::size_t>(runs_)];
      program_.lower[static_cast<std::size_t>(runs_)] =
          program_.upper[static_cast<std::size_t>(runs_)] = runs;
      point = least.point;
    }
    if (q_.rank) {
      const long weight = static_cast<long>(runsAtMost()) + 1;
      setSplitCost(weight);
      const WholeResult best = runSearch(static_cast<long>(q_.splitFloor) * weight, parts);
      if (!best.found && point.empty()) return settle(r, best, parts, best.provenLower / weight);
      if (best.found) point = best.point;
      r.rankProven = best.outcome == WholeOutcome::Optimal;
      if (!r.rankProven)
        r.provenFloor = static_cast<Count>(std::max(0L, best.provenLower) / weight);
    } else {
      // Any roster will do: the search stops at the first. A cost of the
      // squares of the excursions' depths steers the relaxation to depths
      // as even as the lines allow, which the windows take most readily.
      for (std::size_t k = 0; k < kindColumn_.size(); ++k) {
        program_.cost[static_cast<std::size_t>(kindColumn_[k])] =
            static_cast<long>(walkKinds_[k].depth) * walkKinds_[k].depth;
      }
      const WholeResult any = runSearch(std::numeric_limits<long>::max(), parts);
      if (!any.found) return settle(r, any, parts, 0);
      point = any.point;
    }
    r.outcome = RosterOutcome::Found;
    fill(r, point);
    r.parts = parts;
    return r;
  }

  Roster& settle(Roster& r, const WholeResult& s, long parts, long floor) const {
    r.outcome = s.outcome == WholeOutcome::None ? RosterOutcome::None : RosterOutcome::Unsettled;
    r.provenFloor =
        static_cast<Count>(std::max(0L, std::min<long>(floor, std::numeric_limits<Count>::max())));
    r.parts = parts;
    return r;
  }

  // ---- the roster of a whole point ----

  void fill(Roster& r, const std::vector<long>& point) const {
    for (std::size_t i = 0; i < place_.size(); ++i) {
      if (place_[i] < 0) continue;
      const PatternLine& p = patterns_[static_cast<std::size_t>(place_[i])];
      const Count n = static_cast<Count>(point[static_cast<std::size_t>(p.column)]);
      r.counts[i] = n;
      r.runCount += n;
      if (p.split != Split::None) r.splitRuns += n;
      if (p.split == Split::Second) r.splitCount2 += n;
    }
    if (q_.order == ExcursionOrder::Unordered && q_.rules.weekendsOff.given())
      return;  // a relaxation: no order
    r.codes = q_.rules.weekendsOff.given() ? weekendOrder(point) : junctionOrder(point);
    std::vector<int> held = r.codes, given;
    std::sort(held.begin(), held.end());
    for (std::size_t i = 0; i < place_.size(); ++i) {
      if (place_[i] >= 0)
        given.insert(given.end(), static_cast<std::size_t>(r.counts[i]),
                     patterns_[static_cast<std::size_t>(place_[i])].code);
    }
    std::sort(given.begin(), given.end());
    if (held != given) throw InternalError("a roster that does not hold its lines");
    const CycleFigures f =
        walkCycle(r.codes, q_.rules.weekendsOff.given() ? q_.rules.weekendsOff.weeks : 0);
    if (!r.codes.empty() && !meetsRules(f, q_.rules))
      throw InternalError("a roster that breaks a rule it was found to keep");
  }

  std::vector<LineGroup> lineGroupsOf(const std::vector<long>& point) const {
    std::vector<LineGroup> groups;
    for (const Group& g : groups_) {
      LineGroup lg{g.start, g.end, g.weekend, 0, {}};
      for (std::size_t p : g.patterns) {
        const Count n = static_cast<Count>(point[static_cast<std::size_t>(patterns_[p].column)]);
        if (n <= 0) continue;
        lg.left += n;
        lg.kinds.push_back({patterns_[p].code, n});
      }
      groups.push_back(std::move(lg));
    }
    return groups;
  }

  // Without a weekend rule the lines close into a cycle (they are joined
  // and balanced): the builder orders them, spreading the weekend-off lines.
  std::vector<int> junctionOrder(const std::vector<long>& point) const {
    std::vector<LineGroup> groups = lineGroupsOf(point);
    long total = 0, weekends = 0;
    for (const LineGroup& g : groups) {
      total += g.left;
      weekends += g.weekend ? g.left : 0;
    }
    if (total == 0) return {};
    if (!closesIntoCycle(junctions_, typedLinesOf(groups)))
      throw InternalError("a joined roster whose lines do not close");
    WeekendRule aim;
    if (weekends > 0)
      aim = {1, static_cast<int>(std::min<long>((total + weekends - 1) / weekends, 1L << 30))};
    return buildCycle(junctions_, std::move(groups), aim);
  }

  // A whole transportation of the supplies (per end type) to the demands
  // (per start type) through the allowed junctions.
  using Plan = std::array<std::array<long, kBlockTypes>, kBlockTypes>;

  Plan transport(const std::array<long, kBlockTypes>& supply,
                 const std::array<long, kBlockTypes>& demand) const {
    const JunctionFlow f = mostJunctionFlow(junctions_, supply, demand);
    long lines = 0;
    for (long s : supply) lines += s;
    if (f.total != lines) throw InternalError("a layer of excursions whose junctions do not close");
    return f.flow;
  }

  // The excursions of a whole point: each layer's transportation, followed
  // from every weekend-off line of each class.
  std::vector<Excursion> excursionsAt(const std::vector<long>& point) const {
    const std::size_t layers = static_cast<std::size_t>(depth_) + 1;
    std::vector<Excursion> out;
    for (std::size_t u = 0; u < classFollows_.size(); ++u) {
      // Per layer: the units at each start type (lines of the next depth
      // or excursions ending), and the junctions from each end type.
      std::vector<Plan> plans(layers);
      std::vector<std::array<std::vector<std::pair<int, long>>, kBlockTypes>> at(layers);
      long fromHub = 0;
      for (const PatternLine& p : patterns_) {
        if (p.weekend && classOfEnd_[static_cast<std::size_t>(p.end)] == static_cast<int>(u))
          fromHub += point[static_cast<std::size_t>(p.column)];
      }
      for (std::size_t d = 0; d < layers; ++d) {
        std::array<long, kBlockTypes> supply{}, demand{};
        for (std::size_t g = 0; g < groups_.size(); ++g) {
          if (d > 0 && fCol_[u][d][g] >= 0)
            supply[static_cast<std::size_t>(groups_[g].end)] +=
                point[static_cast<std::size_t>(fCol_[u][d][g])];
          long n = 0;
          int kind = 0;
          if (d + 1 < layers && fCol_[u][d + 1][g] >= 0) {
            n = point[static_cast<std::size_t>(fCol_[u][d + 1][g])];
            kind = 1;
          }
          if (cCol_[u][d][g] >= 0) {
            n = point[static_cast<std::size_t>(cCol_[u][d][g])];
            kind = 2;
          }
          if (n > 0) {
            demand[static_cast<std::size_t>(groups_[g].start)] += n;
            at[d][static_cast<std::size_t>(groups_[g].start)].push_back(
                {static_cast<int>(g) * 4 + kind, n});
          }
        }
        // The class's lines are followed by the starts it allows: they
        // stand at one end type of the class.
        if (d == 0) supply[static_cast<std::size_t>(classEnd_[u])] = fromHub;
        plans[d] = transport(supply, demand);
      }
      for (long k = 0; k < fromHub; ++k) {
        Excursion x;
        x.from = static_cast<int>(u);
        int end = classEnd_[u];
        for (std::size_t d = 0;; ++d) {
          int start = -1;
          for (int s = 0; s < kBlockTypes; ++s) {
            if (plans[d][static_cast<std::size_t>(end)][static_cast<std::size_t>(s)] > 0) {
              start = s;
              break;
            }
          }
          if (start < 0) throw InternalError("an excursion that finds no junction");
          plans[d][static_cast<std::size_t>(end)][static_cast<std::size_t>(start)] -= 1;
          auto& units = at[d][static_cast<std::size_t>(start)];
          if (units.empty()) throw InternalError("an excursion that finds no line");
          const int g = units.front().first / 4, kind = units.front().first % 4;
          if (--units.front().second == 0) units.erase(units.begin());
          if (kind == 2) {
            x.closing = g;
            x.depth = static_cast<int>(d);
            x.to = classOfEnd_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(g)].end)];
            break;
          }
          x.groups.push_back(g);
          end = groups_[static_cast<std::size_t>(g)].end;
        }
        out.push_back(std::move(x));
      }
    }
    return out;
  }

  std::vector<int> weekendOrder(const std::vector<long>& point) const {
    const std::vector<Excursion> xs = excursionsAt(point);
    std::vector<std::vector<LineKind>> kinds(groups_.size());
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      for (std::size_t p : groups_[g].patterns) {
        const long n = point[static_cast<std::size_t>(patterns_[p].column)];
        if (n > 0) kinds[g].push_back({patterns_[p].code, static_cast<Count>(n)});
      }
    }
    // The excursions of each kind, to be taken in the walk's order.
    std::map<std::array<int, 3>, std::vector<std::size_t>> byKind;
    for (std::size_t i = xs.size(); i-- > 0;)
      byKind[{xs[i].from, xs[i].to, xs[i].depth}].push_back(i);
    WalkRound round;
    if (!slot_.empty()) {
      for (const auto& place : slot_) {
        for (std::size_t k = 0; k < place.size(); ++k) {
          if (point[static_cast<std::size_t>(place[k])] > 0)
            round.kinds.push_back(static_cast<int>(k));
        }
      }
    } else {
      if (!stepColumn_.empty()) round = walk_->roundOf(stepColumn_, point);
      if (round.outcome != WalkOutcome::Found)
        round = walk_->arrange(kindCounts(point), kWalkParts);
      if (round.outcome != WalkOutcome::Found)
        throw InternalError("a roster whose excursions no longer go round");
    }
    std::vector<int> codes;
    for (int k : round.kinds) {
      const ExcursionKind& kind = walkKinds_[static_cast<std::size_t>(k)];
      auto& list = byKind[{kind.from, kind.to, kind.depth}];
      if (list.empty()) throw InternalError("a step of the walk with no excursion of its kind");
      const Excursion& x = xs[list.back()];
      list.pop_back();
      for (int g : x.groups) codes.push_back(takeKind(kinds[static_cast<std::size_t>(g)]));
      codes.push_back(takeKind(kinds[static_cast<std::size_t>(x.closing)]));
    }
    return codes;
  }

  const RosterQuestion& q_;
  Junctions junctions_;
  std::vector<PatternLine> patterns_;
  std::vector<int> place_;  // per pattern of the variant, its place in patterns_ or -1
  std::vector<Group> groups_;
  LinearProgram program_;
  std::vector<bool> whole_;
  int runs_ = -1;
  int depth_ = 0;
  std::array<int, kBlockTypes> classOfEnd_{};
  std::vector<std::uint16_t> classFollows_;
  std::vector<int> classEnd_;                               // per class, one of its end types
  std::vector<std::vector<std::vector<int>>> fCol_, cCol_;  // [class][depth][group]
  std::vector<int> kindColumn_;                             // per kind of excursion
  std::vector<ExcursionKind> walkKinds_;
  std::optional<ExcursionWalk> walk_;
  std::vector<std::vector<int>> slot_;  // [place][kind], with places
  std::vector<int> stepColumn_;         // per step of the walk
  std::array<std::array<int, kBlockTypes>, kBlockTypes> xCol_{};
  bool unsettledModel_ = false;
};

// Whether the given lines' weekend-off lines are few and leave the window
// little room (B w - A n, the room all windows together leave, small).
bool tightEnoughForPlaces(const std::vector<Count>& lineCount, int offDaysPerRun,
                          const WeekendRule& rule) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  long n = 0, w = 0;
  for (std::size_t i = 0; i < codes.size() && i < lineCount.size(); ++i) {
    n += lineCount[i];
    if (pattern_codes::weekendOff(codes[i])) w += lineCount[i];
  }
  const long depths = rule.weeks - rule.weekends + 1;
  return w <= kMostPlaces && w * depths <= kMostPlaceDepths &&
         static_cast<long>(rule.weeks) * w - static_cast<long>(rule.weekends) * n <= kPlacesSlack;
}

}  // namespace

Roster solveRoster(const RosterQuestion& question) {
  return RosterProgram(question).solve();
}

namespace {

// A roster's rank: runs (with Cover), split runs, second class.
std::array<long, 3> rankOf(const RosterQuestion& q, const Roster& r) {
  return {q.choice == LineChoice::Cover ? r.runCount : 0, r.splitRuns, r.splitCount2};
}

}  // namespace

namespace {

// The patterns the question's lines may take, by the same tests as the
// program's: their own days within the rules, and days off the question
// allows.
std::vector<bool> candidatesOf(const RosterQuestion& q) {
  const auto codes = pattern_codes::all(q.offDaysPerRun);
  std::vector<bool> candidate(codes.size(), false);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    bool c = innerBlocksMeetRules(lineShapeOf(codes[i]), q.rules.blocks);
    if (q.choice == LineChoice::Given) c = c && i < q.lineCount.size() && q.lineCount[i] > 0;
    if (q.choice == LineChoice::DaysOff) {
      for (int d = 1; d <= 7; ++d) {
        if (pattern_codes::holdsDay(codes[i], d) &&
            q.offByDay[static_cast<std::size_t>(d - 1)] <= 0)
          c = false;
      }
    }
    if (!q.patternsAllowed.empty() && !q.patternsAllowed[i]) c = false;
    candidate[i] = c;
  }
  return candidate;
}

// The lines of a cycle can reach one another through the cycle, so they
// all lie in one strongly connected part of the graph of the patterns (an
// arc a -> b when a line of b may follow one of a). The parts of the
// candidates that can hold a cycle: more than one pattern, or one that
// may follow itself.
std::vector<std::vector<bool>> cyclePartsOf(const RosterQuestion& q) {
  const auto codes = pattern_codes::all(q.offDaysPerRun);
  const std::vector<bool> candidate = candidatesOf(q);
  const Junctions junctions = junctionsOf(q.rules.blocks);
  const std::size_t n = codes.size();
  std::vector<int> start(n), end(n);
  for (std::size_t i = 0; i < n; ++i) {
    const LineShape shape = lineShapeOf(codes[i]);
    start[i] = blockTypeOf(shape.first);
    end[i] = blockTypeOf(shape.last);
  }
  const auto follows = [&](std::size_t a, std::size_t b) {
    return junctions.allowed(end[a], start[b]);
  };
  // Reachability by repeated squaring is plenty for 35 patterns.
  std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) reach[a][b] = candidate[a] && candidate[b] && follows(a, b);
  }
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t a = 0; a < n; ++a) {
      if (!reach[a][k]) continue;
      for (std::size_t b = 0; b < n; ++b) {
        if (reach[k][b]) reach[a][b] = true;
      }
    }
  }
  std::vector<std::vector<bool>> parts;
  std::vector<bool> placed(n, false);
  for (std::size_t a = 0; a < n; ++a) {
    if (!candidate[a] || placed[a] || !reach[a][a]) continue;
    std::vector<bool> part(n, false);
    for (std::size_t b = 0; b < n; ++b) {
      if (b == a || (reach[a][b] && reach[b][a])) {
        part[b] = true;
        placed[b] = true;
      }
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

Roster decideStaged(const RosterQuestion& asked);

}  // namespace

// With the candidates in more than one part that can hold a cycle, each
// part is a question of its own; the answer is the best of theirs.
Roster decideRoster(const RosterQuestion& asked) {
  long lines = 0;
  if (asked.choice == LineChoice::Given) {
    for (Count c : asked.lineCount) lines += c;
  } else if (asked.choice == LineChoice::DaysOff) {
    for (Count c : asked.offByDay) lines += c;
  } else {
    lines = asked.mostRuns;
  }
  if (lines == 0) return solveRoster(asked);
  const std::vector<std::vector<bool>> parts = cyclePartsOf(asked);
  if (parts.size() == 1) {
    RosterQuestion q = asked;
    q.patternsAllowed = parts.front();
    return decideStaged(q);
  }
  Roster none;  // no part can hold a cycle: no roster
  if (parts.empty()) return none;
  std::optional<Roster> best;
  bool unsettled = false;
  for (const std::vector<bool>& part : parts) {
    RosterQuestion q = asked;
    q.patternsAllowed = part;
    q.partLimit = std::max(1L, asked.partLimit / static_cast<long>(parts.size()));
    Roster r = decideStaged(q);
    if (r.outcome == RosterOutcome::Unsettled ||
        (r.outcome == RosterOutcome::Found && !r.rankProven))
      unsettled = true;
    if (r.outcome != RosterOutcome::Found) continue;
    if (!asked.rank) return r;
    if (!best || rankOf(asked, r) < rankOf(asked, *best)) best = r;
  }
  if (best) {
    best->rankProven = !unsettled;
    return *best;
  }
  none.outcome = unsettled ? RosterOutcome::Unsettled : RosterOutcome::None;
  return none;
}

// The rank decided a step at a time, for when the search of the best
// roster ends first: for each number of split runs from the floor up,
// whether a roster of at most so many exists (a search that stops at the
// first, steered by the depths of the excursions, finds one far sooner
// than the ranked search closes its gap). The first number with one, none
// below it, is the fewest split runs; among its rosters the fewest of the
// second class are then sought.
Roster rankStepByStep(const RosterQuestion& q, Count floor) {
  const Count runs = runsAtMostOf(q);
  const long weight = static_cast<long>(runs) + 1;
  RosterQuestion at = q;
  at.rank = false;
  at.order = ExcursionOrder::Walk;
  const auto atMost = [&](Count split, long parts) {
    at.rankCap = split < 0 ? -1 : static_cast<long>(split) * weight + weight - 1;
    at.partLimit = std::max(1L, parts);
    return solveRoster(at);
  };
  Count low = floor;  // no roster has fewer split runs
  for (long budget = kStepParts; budget > 0; ++low) {
    const Roster any = atMost(low, budget);
    budget -= any.parts;
    if (any.outcome == RosterOutcome::Unsettled) break;
    if (any.outcome == RosterOutcome::None) {
      if (low >= runs) return any;  // a cap above every roster's split runs: none at all
      continue;
    }
    // The fewest split runs; the second class ranked among them.
    at.rank = true;
    at.splitFloor = low;
    at.rankCap = static_cast<long>(low) * weight + weight - 1;
    at.partLimit = std::max(1L, budget);
    const Roster ranked = solveRoster(at);
    if (ranked.outcome == RosterOutcome::Found && ranked.splitRuns == low) return ranked;
    Roster found = any;
    found.rankProven = any.splitCount2 == 0;
    found.provenFloor = low;
    return found;
  }
  // Some roster at all, then halved between the floor and the roster
  // found as far as each half is decided: the rank left open between.
  Roster some = atMost(-1, kStepParts);
  if (some.outcome != RosterOutcome::Found) {
    Roster r;
    r.outcome =
        some.outcome == RosterOutcome::None ? RosterOutcome::None : RosterOutcome::Unsettled;
    r.provenFloor = low;
    return r;
  }
  for (long left = kStepParts; low < some.splitRuns && left > 0;) {
    const Count mid = low + (some.splitRuns - 1 - low) / 2;
    const Roster fewer = atMost(mid, left);
    left -= fewer.parts;
    if (fewer.outcome == RosterOutcome::Found) {
      some = fewer;
    } else if (fewer.outcome == RosterOutcome::None) {
      low = mid + 1;
    } else {
      break;
    }
  }
  some.rankProven = low == some.splitRuns && some.splitCount2 == 0;
  some.provenFloor = low;
  return some;
}

namespace {

Roster decideStaged(const RosterQuestion& asked) {
  const WeekendRule& rule = asked.rules.weekendsOff;
  if (!rule.given()) return solveRoster(asked);
  RosterQuestion q = asked;
  long budget = asked.partLimit;
  std::optional<Roster> best;  // the best roster found so far
  const auto spend = [&](RosterQuestion stage, long parts) {
    stage.partLimit = std::max(1L, std::min(parts, budget));
    Roster r = solveRoster(stage);
    budget -= r.parts;
    return r;
  };
  // Shallow excursions: an order of them keeps every window, whatever it is.
  if (rule.weekends >= 2 && (rule.weeks - rule.weekends) / rule.weekends > 0) {
    RosterQuestion capped = q;
    capped.rules.weekendsOff = {1, (rule.weeks - rule.weekends) / rule.weekends + 1};
    Roster r = spend(capped, budget / 4);
    if (r.outcome == RosterOutcome::Found) {
      if (!q.rank) return r;
      r.rankProven = false;
      best = r;
    }
  }
  // The excursions without their order: no roster when they allow none,
  // and a floor under the rank of every roster.
  RosterQuestion loose = q;
  loose.order = ExcursionOrder::Unordered;
  const Roster bound = spend(loose, budget / 3);
  if (bound.outcome == RosterOutcome::None) return bound;
  if (q.rank && bound.outcome == RosterOutcome::Found && bound.rankProven) {
    if (best && rankOf(q, *best) == rankOf(q, bound)) {
      best->rankProven = true;
      return *best;
    }
    if (q.choice == LineChoice::Cover) {
      q.fewestRuns = std::max(q.fewestRuns, bound.runCount);
    } else {
      q.splitFloor = std::max(q.splitFloor, bound.splitRuns);
    }
  }
  if (q.rank && best && q.choice == LineChoice::Cover)
    q.mostRuns = std::min(q.mostRuns, best->runCount);
  const auto better = [&](Roster r) {
    if (r.outcome == RosterOutcome::Found) {
      if (!best || rankOf(q, r) <= rankOf(q, *best)) return r;
      best->rankProven = false;
      return *best;
    }
    if (r.outcome == RosterOutcome::Unsettled && best) return *best;
    return r;
  };
  q.order = ExcursionOrder::Walk;
  Roster walked = spend(q, std::max(kWalkFirstParts, budget / 2));
  if (walked.outcome != RosterOutcome::Unsettled) return better(walked);
  if (q.choice == LineChoice::Given && rule.weekends >= 2 &&
      tightEnoughForPlaces(q.lineCount, q.offDaysPerRun, rule)) {
    q.order = ExcursionOrder::Places;
    Roster placed = spend(q, std::max(kPlacesParts, budget));
    if (placed.outcome != RosterOutcome::Unsettled) return better(placed);
    q.order = ExcursionOrder::Walk;
  }
  Roster last = better(spend(q, std::max(kWalkLastParts, budget)));
  if (last.outcome == RosterOutcome::Unsettled && q.rank)
    last = rankStepByStep(q, std::max(q.splitFloor, last.provenFloor));
  return last;
}

}  // namespace

Roster orderOfLines(int offDaysPerRun, const std::vector<Count>& lineCount,
                    const LabourRules& rules) {
  RosterQuestion q;
  q.offDaysPerRun = offDaysPerRun;
  q.rules = rules;
  q.lineCount = lineCount;
  q.partLimit = kOrderParts;
  return decideRoster(q);
}

}  // namespace planning
