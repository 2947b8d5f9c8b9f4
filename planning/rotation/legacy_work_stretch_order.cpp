#include "planning/rotation/legacy_work_stretch_order.h"

#include <algorithm>
#include <array>
#include <compare>
#include <map>
#include <optional>
#include <set>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/rotation/legacy_work_stretch_cycle.h"
#include "planning/rules/line_shape.h"

// How the order is found, on the vertices of legacy_work_stretch_cycle.h and
// the conditions (1) and (2) of its exact test. A weekend-off line ends on Sunday (t = 0), so any
// line may follow it (no head is longer than the limit), and the cycle is runs of other lines, each
// closed by a weekend-off line w. When every line may follow a line of its own kind (t <= s, always
// so from a limit of five days), a run can come before w exactly when, starting from the reach s(w)
// and taking its lines in some order, each line's tail is within the reach so far, which its s then
// raises: t <= s for each line gives (1) for the run with w, and the
// intervals (t, s] then join 0..reach into one band, (2); conversely, a value
// above s(w), up to the run's longest tail, that no line's (t, s] holds is a
// tight threshold that leaves the band graph in two parts. So the
// runs are filled keeping every line within its run's reach, then each run
// is ordered with w as a cycle of its own, line by line as below. Otherwise
// the whole cycle is built line by line: the lines placed so far form a path
// that acts as one vertex (s of its first line, t of its last), and the next
// line is one whose placing leaves an instance that still meets both
// conditions; the cycle therefore always closes. Which lines go into which
// run, or which line comes next, is the choice that spreads the weekend-off
// lines.

namespace planning {

namespace legacy {
namespace {

// The longest head or tail of a line, and so the most weeks a block table
// by head needs.
constexpr std::size_t kHeads = 8;

// An s no weekend-off line has: below every limit less every head.
constexpr int kNoReach = -100;

// How the weekend-off lines are spread. A weekend-off line whose days off
// begin early in the week can follow only a short tail; when fewer of the
// other lines end in one than there are such weekend-off lines, some of them
// must follow another weekend-off line. Those go into clusters right after
// an easier weekend-off line, as evenly as the clusters allow, and the
// other lines are shared evenly between the gaps from one cluster to the
// next.
struct Spread {
  std::vector<Count> needy;  // per group: lines that must follow a weekend-off line
  long weekendsLeft = 0;
  long othersLeft = 0;
  long clusters = 0;        // clusters still to start
  long perCluster = 0;      // needy lines to put in each
  int weekendS = kNoReach;  // the largest tail some weekend-off line can follow
};

// What the next place wants.
struct PlaceWants {
  bool cluster = false;  // a needy weekend-off line, to go on with a cluster
  bool due = false;      // the weekend-off line that ends the gap
  bool soon = false;     // that line at the place after this one
};

// The rank of a group for the next place; the least is taken, the first
// group among equals.
struct LineRank {
  // The kind of line the place wants: 0 a needy weekend-off line in a
  // cluster, 1 a weekend-off line that is due, 2 and 3 other lines (those
  // that lead into a weekend-off line first when one is due or soon, last
  // early in a gap), 5 a weekend-off line that is not due.
  int tier = 0;
  // A line's tail when a weekend-off line is due (the shortest first), else
  // whether its share of the gap is in; for a weekend-off line that is due,
  // whether it is not needy.
  int lead = 0;
  int reach = 0;  // the longest tail the line may follow, the shortest first
  // The other of tail and share-spent than lead, for other lines.
  int trail = 0;
  Count fewerLeft = 0;  // minus its lines left (needy lines in a cluster): the most first

  auto operator<=>(const LineRank&) const = default;
};

class Builder {
 public:
  Builder(std::vector<Group> groups, int limit) : groups_(std::move(groups)), limit_(limit) {
    vertices_.resize(groups_.size() + 1);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      vertices_[g] = {s(groups_[g]), groups_[g].tail, groups_[g].left};
      total_ += groups_[g].left;
    }
  }

  std::vector<int> build() {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(total_));
    const std::size_t start = firstGroup();
    Vertex& path = vertices_.back();  // the lines placed so far
    path = {s(groups_[start]), groups_[start].tail, 1};
    lastWeekend_ = groups_[start].weekend;
    take(start, order);
    while (static_cast<long>(order.size()) < total_) take(nextGroup(path), order);
    if (path.t > path.s) throw InternalError("the rotation does not close");
    return order;
  }

 private:
  int s(const Group& g) const { return limit_ - g.head; }

  Spread spread() const {
    Spread sp;
    sp.needy.assign(groups_.size(), 0);
    long needy = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      const Group& w = groups_[g];
      if (w.left == 0) continue;
      if (!w.weekend) {
        sp.othersLeft += w.left;
        continue;
      }
      sp.weekendsLeft += w.left;
      sp.weekendS = std::max(sp.weekendS, s(w));
      Count entries = 0;
      for (const Group& o : groups_) {
        if (!o.weekend && o.left > 0 && o.tail <= s(w)) entries += o.left;
      }
      sp.needy[g] = std::max<Count>(0, w.left - entries);
      needy += sp.needy[g];
    }
    sp.clusters = std::max<long>(0, sp.weekendsLeft - needy);
    sp.perCluster = (needy + std::max<long>(1, sp.clusters) - 1) / std::max<long>(1, sp.clusters);
    return sp;
  }

  // Any line can start a cycle: a weekend-off line when there is one, one
  // that other lines can lead into when there is such.
  std::size_t firstGroup() const {
    const Spread sp = spread();
    std::size_t best = groups_.size();
    const auto rank = [&](std::size_t g) {
      return groups_[g].weekend ? (sp.needy[g] == 0 ? 0 : 1) : 2;
    };
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g].left == 0) continue;
      if (best == groups_.size() || rank(g) < rank(best)) best = g;
    }
    return best;
  }

  // A gap begins after a weekend-off line: its share of the other lines, and
  // of each of their groups. A line with a long tail that fewer other lines
  // may follow than there are of it must come in runs, one before each of
  // those lines at most; its runs are spread over as many gaps, and such a
  // gap is longer.
  void beginGap(const Spread& sp, const Vertex& path) {
    const long gapsLeft = sp.clusters + 1;  // this one and one after each cluster to come
    gapTarget_ = (sp.othersLeft + gapsLeft - 1) / gapsLeft;
    quota_.resize(groups_.size());
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      const Group& group = groups_[g];
      long exits = limit_ - path.s + group.tail <= limit_ ? 1 : 0;  // the first line
      for (std::size_t h = 0; h < groups_.size(); ++h) {
        if (h != g && groups_[h].head + group.tail <= limit_) exits += groups_[h].left;
      }
      const long gaps = std::max<long>(1, std::min(gapsLeft, exits));
      const long share = (group.left + gaps - 1) / gaps;
      quota_[g] = static_cast<Count>(share);
      if (!group.weekend && exits < group.left) gapTarget_ = std::max(gapTarget_, share + 1);
    }
  }

  PlaceWants wantsOf(const Spread& sp) const {
    PlaceWants wants;
    wants.cluster = lastWeekend_ && inCluster_ < sp.perCluster;
    wants.due = sp.weekendsLeft > 0 && (sp.othersLeft == 0 || othersInGap_ >= gapTarget_);
    wants.soon = sp.weekendsLeft > 0 && othersInGap_ + 1 >= gapTarget_;
    return wants;
  }

  LineRank rankOf(std::size_t g, const Spread& sp, const PlaceWants& wants) const {
    const Group& group = groups_[g];
    const int readies = group.tail <= sp.weekendS ? 0 : 1;  // a weekend-off line may follow
    if (group.weekend) {
      if (wants.cluster && sp.needy[g] > 0) return {0, 0, 0, 0, -sp.needy[g]};
      if (wants.due && !lastWeekend_) return {1, sp.needy[g] > 0 ? 0 : 1, s(group), 0, -group.left};
      return {5, 0, 0, 0, -group.left};
    }
    const int spent = quota_.empty() || quota_[g] > 0 ? 0 : 1;  // its share of the gap is in
    if (wants.due && !lastWeekend_) return {2 + readies, group.tail, s(group), spent, -group.left};
    // Early in a gap the lines that may lead into a weekend-off line wait
    // for its end.
    if (wants.soon) return {2 + readies, spent, s(group), group.tail, -group.left};
    return {2 + (1 - readies), spent, s(group), group.tail, -group.left};
  }

  // The best-ranked group not yet refused that may follow the path.
  std::size_t bestUnrefused(const Vertex& path, const Spread& sp, const PlaceWants& wants) const {
    std::size_t best = groups_.size();
    LineRank bestRank{};
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      const Group& group = groups_[g];
      if (group.left == 0 || refused_[g] || path.t > s(group)) continue;
      const LineRank rank = rankOf(g, sp, wants);
      if (best == groups_.size() || rank < bestRank) {
        best = g;
        bestRank = rank;
      }
    }
    if (best == groups_.size()) throw InternalError("the rotation found no next line");
    return best;
  }

  // Whether placing a line of the group next leaves the rest of the cycle
  // possible.
  bool leavesCycle(std::size_t g, Vertex& path) {
    const Vertex before = path;
    vertices_[g].n -= 1;
    path.t = groups_[g].tail;
    const bool fine = hasCycle(vertices_);
    vertices_[g].n += 1;
    path = before;
    return fine;
  }

  void accept(std::size_t g, const Spread& sp) {
    if (groups_[g].weekend) {
      inCluster_ = lastWeekend_ ? inCluster_ + (sp.needy[g] > 0 ? 1 : 0) : 0;
      othersInGap_ = 0;
    } else {
      ++othersInGap_;
      if (!quota_.empty()) quota_[g] -= 1;
    }
    lastWeekend_ = groups_[g].weekend;
  }

  // The group whose line comes next: the preferred of those whose placing
  // leaves the rest of the cycle possible.
  std::size_t nextGroup(Vertex& path) {
    const Spread sp = spread();
    if (lastWeekend_) beginGap(sp, path);
    const PlaceWants wants = wantsOf(sp);
    refused_.assign(groups_.size(), false);
    for (;;) {
      const std::size_t best = bestUnrefused(path, sp, wants);
      if (leavesCycle(best, path)) {
        path.t = groups_[best].tail;
        accept(best, sp);
        return best;
      }
      refused_[best] = true;
    }
  }

  void take(std::size_t g, std::vector<int>& order) {
    order.push_back(takeLine(groups_[g]));
    vertices_[g].n -= 1;
  }

  std::vector<Group> groups_;
  int limit_;
  std::vector<Vertex> vertices_;  // one per group, then the path
  std::vector<bool> refused_;
  long total_ = 0;
  bool lastWeekend_ = false;  // whether the line placed last has its weekend off
  long inCluster_ = 0;        // needy lines in the cluster that the last line ends
  long othersInGap_ = 0;      // other lines since the last weekend-off line
  long gapTarget_ = 0;        // how many of them this gap takes
  std::vector<Count> quota_;  // per group, how many more lines this gap takes of it
};

// A gap between two weekend-off lines in the heap of gaps: the longest
// first, the earliest start among equals (key = n - start), stamped so that
// an entry a later change outdated is known.
struct GapEntry {
  long length = 0;
  std::size_t key = 0;
  long stamp = 0;

  auto operator<=>(const GapEntry&) const = default;
};

// A weekend-off line to move, and the line it moves after.
struct WeekendMove {
  std::size_t after = 0;
  std::size_t line = 0;
};

// Spreads the weekend-off lines further once the cycle stands: while the
// longest gap between two weekend-off lines can be cut, a weekend-off line
// that follows another one moves into it, after a line whose tail it may
// follow. Both places stay within the limit, so the cycle does too.
class WeekendSpreader {
 public:
  WeekendSpreader(std::vector<int> codes, int limit) : codes_(std::move(codes)), limit_(limit) {
    n_ = codes_.size();
    shape_.resize(n_);
    weekend_.resize(n_);
    next_.resize(n_);
    prev_.resize(n_);
    for (std::size_t i = 0; i < n_; ++i) {
      shape_[i] = lineShapeOf(codes_[i]);
      weekend_[i] = pattern_codes::weekendOff(codes_[i]);
      next_[i] = (i + 1) % n_;
      prev_[i] = (i + n_ - 1) % n_;
    }
  }

  std::vector<int> spread() {
    if (n_ < 3) return codes_;
    collectMovable();
    pushInitialGaps();
    moved_.assign(n_, false);
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end());
      const GapEntry entry = heap_.back();
      heap_.pop_back();
      const std::size_t u = n_ - entry.key;
      if (entry.stamp != stamp_[u] || entry.length != gap_[u]) continue;
      if (entry.length < 3) break;
      const std::optional<WeekendMove> move = bestMove(u, entry.length);
      if (!move) break;
      apply(u, entry.length, *move);
    }
    return cycle();
  }

 private:
  bool follows(std::size_t a, std::size_t b) const {
    return shape_[a].workTail() + shape_[b].workHead() <= limit_;
  }

  // Weekend-off lines that follow another one, by head.
  void collectMovable() {
    for (std::size_t i = n_; i-- > 0;) {
      if (weekend_[i] && weekend_[prev_[i]])
        movable_[static_cast<std::size_t>(shape_[i].workHead())].push_back(i);
    }
  }

  void push(std::size_t u, long length) {
    gap_[u] = length;
    heap_.push_back({length, n_ - u, ++stamp_[u]});  // the earliest start first among equals
    std::push_heap(heap_.begin(), heap_.end());
  }

  void pushInitialGaps() {
    gap_.assign(n_, 0);
    stamp_.assign(n_, 0);
    for (std::size_t u = 0; u < n_; ++u) {
      if (!weekend_[u]) continue;
      long length = 1;
      std::size_t v = next_[u];
      while (!weekend_[v]) v = next_[v], ++length;
      push(u, length);
    }
  }

  // The line to follow: as near the middle of the gap from u as may be.
  std::optional<WeekendMove> bestMove(std::size_t u, long length) {
    std::optional<WeekendMove> best;
    long bestCut = length;
    std::size_t a = next_[u];
    for (long d = 1; d <= length - 2; ++d, a = next_[a]) {
      const long cut = std::max(d + 1, length - d);
      if (cut >= bestCut) continue;
      for (std::size_t h = kHeads; h-- > 0;) {
        std::vector<std::size_t>& from = movable_[h];
        while (!from.empty() && (moved_[from.back()] || from.back() == u ||
                                 !follows(prev_[from.back()], next_[from.back()]))) {
          from.pop_back();
        }
        if (from.empty() || shape_[a].workTail() + static_cast<int>(h) > limit_) continue;
        if (shape_[from.back()].workTail() + shape_[next_[a]].workHead() > limit_) continue;
        best = WeekendMove{a, from.back()};
        bestCut = cut;
        break;
      }
    }
    return best;
  }

  void apply(std::size_t u, long length, const WeekendMove& move) {
    const std::size_t w = move.line, p = prev_[w], q = next_[w];
    moved_[w] = true;
    next_[p] = q;
    prev_[q] = p;
    push(p, gap_[w]);
    const std::size_t b = next_[move.after];
    next_[move.after] = w;
    prev_[w] = move.after;
    next_[w] = b;
    prev_[b] = w;
    long d = 1;
    for (std::size_t x = next_[u]; x != w; x = next_[x]) ++d;
    push(u, d);
    push(w, length + 1 - d);
  }

  std::vector<int> cycle() const {
    std::size_t first = 0;
    while (moved_[first]) ++first;
    std::vector<int> spread;
    spread.reserve(n_);
    std::size_t x = first;
    do {
      spread.push_back(codes_[x]);
      x = next_[x];
    } while (x != first);
    return spread;
  }

  std::vector<int> codes_;
  int limit_;
  std::size_t n_ = 0;
  std::vector<LineShape> shape_;
  std::vector<bool> weekend_, moved_;
  std::vector<std::size_t> next_, prev_;
  std::array<std::vector<std::size_t>, kHeads> movable_;
  std::vector<long> gap_, stamp_;  // by the weekend-off line a gap starts from
  std::vector<GapEntry> heap_;
};

// A run's place among the runs of one reach: its length so far, then its
// number.
struct RunPlace {
  std::size_t length = 0;
  std::size_t run = 0;

  auto operator<=>(const RunPlace&) const = default;
};

// A run open to the lines of the current tail: the shortest first, then the
// first.
struct OpenRun {
  long length = 0;
  std::size_t run = 0;

  auto operator<=>(const OpenRun&) const = default;
};

// A run's lines, to order runs of the same lines alike.
struct RunLines {
  std::size_t weekend = 0;
  std::vector<std::size_t> lines;

  auto operator<=>(const RunLines&) const = default;
};

// Reaches of runs: s and t lie in 0..14 when every line may follow one of
// its own kind.
constexpr int kReaches = 16;

// The cycle as runs of other lines, each closed by one weekend-off line,
// when every line may follow a line of its own kind (see the top of this
// file); empty when that is not so. Each run's reach starts at what its
// weekend-off line may follow. First the lines that raise a reach do, the
// shortest tails first and among them the longest limits: each to the
// shortest run whose reach it is within and raises, so that the reach is
// shared out, up to the longest tail, beyond which no line needs it. Then the
// other lines, the longest tails first, each to the shortest run whose reach
// it is within: the runs each may join only grow as the tails shorten, so
// this keeps the longest run as short as those reaches allow. The runs go
// round the cycle with the weekend-off lines that close no other lines
// spread out between them.
class RunsCycle {
 public:
  RunsCycle(std::vector<Group> groups, int limit) : groups_(std::move(groups)), limit_(limit) {}

  std::vector<int> build() {
    if (!sortGroups()) return {};
    makeRuns();
    left_.assign(groups_.size(), 0);
    for (std::size_t g : other_) left_[g] = groups_[g].left;
    raiseReaches();
    if (!fillRuns()) return {};
    return emit(round());
  }

 private:
  struct Run {
    std::size_t weekend = 0;  // the group of the weekend-off line that closes it
    int reach = 0;
    std::vector<std::size_t> lines;  // groups of its other lines
  };

  int s(std::size_t g) const { return limit_ - groups_[g].head; }

  // The groups with lines into weekend-off and other ones; false when a
  // line may not follow one of its own kind, or either kind is missing.
  bool sortGroups() {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g].left == 0) continue;
      if (groups_[g].head + groups_[g].tail > limit_) return false;
      (groups_[g].weekend ? weekend_ : other_).push_back(g);
    }
    return !weekend_.empty() && !other_.empty();
  }

  // One run per weekend-off line, by reach.
  void makeRuns() {
    for (std::size_t g : weekend_) {
      for (Count i = 0; i < groups_[g].left; ++i) runs_.push_back({g, s(g), {}});
    }
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      byReach_[static_cast<std::size_t>(runs_[r].reach)].insert({0, r});
    }
  }

  // The reach of lines of the group: the run to raise, the shortest of
  // those whose reach it is within and raises (the lowest reach among
  // equals); kReaches when there is none.
  std::size_t runToRaise(std::size_t g, int longestTail) const {
    std::size_t from = kReaches;
    for (int reach = groups_[g].tail; reach < std::min(s(g), longestTail); ++reach) {
      const auto& bucket = byReach_[static_cast<std::size_t>(reach)];
      if (!bucket.empty() &&
          (from == kReaches || bucket.begin()->length < byReach_[from].begin()->length)) {
        from = static_cast<std::size_t>(reach);
      }
    }
    return from;
  }

  // Raising the reach, the shortest tails first, the longest limits first:
  // each line to the shortest run it raises, the lowest reach among equals.
  void raiseReaches() {
    int longestTail = 0;  // no reach beyond it is needed
    for (std::size_t g : other_) longestTail = std::max(longestTail, groups_[g].tail);
    std::vector<std::size_t> rising = other_;
    std::stable_sort(rising.begin(), rising.end(), [&](std::size_t a, std::size_t b) {
      return groups_[a].tail != groups_[b].tail ? groups_[a].tail < groups_[b].tail : s(a) > s(b);
    });
    for (std::size_t g : rising) {
      for (; left_[g] > 0; --left_[g]) {
        const std::size_t from = runToRaise(g, longestTail);
        if (from == kReaches) break;
        const std::size_t r = byReach_[from].begin()->run;
        byReach_[from].erase(byReach_[from].begin());
        runs_[r].reach = s(g);
        runs_[r].lines.push_back(g);
        byReach_[static_cast<std::size_t>(s(g))].insert({runs_[r].lines.size(), r});
      }
    }
  }

  // The other lines, the longest tails first, each to the shortest run it
  // may join; false when some line may join none.
  bool fillRuns() {
    std::vector<std::size_t> falling = other_;
    std::stable_sort(falling.begin(), falling.end(), [&](std::size_t a, std::size_t b) {
      return groups_[a].tail > groups_[b].tail;
    });
    std::vector<std::size_t> byReachDown(runs_.size());
    for (std::size_t r = 0; r < runs_.size(); ++r) byReachDown[r] = r;
    std::stable_sort(byReachDown.begin(), byReachDown.end(),
                     [&](std::size_t a, std::size_t b) { return runs_[a].reach > runs_[b].reach; });
    std::vector<OpenRun> open;
    const auto later = [](const OpenRun& a, const OpenRun& b) { return a > b; };
    std::size_t next = 0;
    for (std::size_t g : falling) {
      while (next < runs_.size() && runs_[byReachDown[next]].reach >= groups_[g].tail) {
        const std::size_t r = byReachDown[next++];
        open.push_back({static_cast<long>(runs_[r].lines.size()), r});
        std::push_heap(open.begin(), open.end(), later);
      }
      if (left_[g] > 0 && open.empty()) return false;
      for (; left_[g] > 0; --left_[g]) {
        std::pop_heap(open.begin(), open.end(), later);
        OpenRun& shortest = open.back();
        runs_[shortest.run].lines.push_back(g);
        shortest.length += 1;
        std::push_heap(open.begin(), open.end(), later);
      }
    }
    return true;
  }

  // The runs round the cycle, the empty ones (weekend-off lines that follow
  // another) shared out evenly between the others.
  std::vector<std::size_t> round() const {
    std::vector<std::size_t> full, empty;
    for (std::size_t r = 0; r < runs_.size(); ++r)
      (runs_[r].lines.empty() ? empty : full).push_back(r);
    std::vector<std::size_t> order;
    order.reserve(runs_.size());
    for (std::size_t i = 0, e = 0; i < full.size(); ++i) {
      order.push_back(full[i]);
      for (const std::size_t until = (i + 1) * empty.size() / full.size(); e < until; ++e) {
        order.push_back(empty[e]);
      }
    }
    return order;
  }

  // The next group of a run's order: the longest tail first, the most lines
  // among equals, of those not refused that may follow the end.
  std::size_t nextOfRun(const Vertex& end) const {
    std::size_t best = groups_.size();
    for (std::size_t g : other_) {
      if (vertices_[g].n <= 0 || refused_[g] || end.t > vertices_[g].s) continue;
      if (best == groups_.size() || groups_[g].tail > groups_[best].tail ||
          (groups_[g].tail == groups_[best].tail && vertices_[g].n > vertices_[best].n)) {
        best = g;
      }
    }
    if (best == groups_.size()) throw InternalError("the rotation found no next line");
    return best;
  }

  // All lines of the group in a row when that leaves a cycle (each may
  // follow the one before), else one, else none.
  Count linesToPlace(std::size_t best, Vertex& end) {
    const int before = end.t;
    const Count lines = vertices_[best].n;
    end.t = groups_[best].tail;
    vertices_[best].n = 0;
    Count placed = lines;
    if (!hasCycle(vertices_)) {
      vertices_[best].n = lines - 1;
      placed = hasCycle(vertices_) ? 1 : 0;
    }
    if (placed == 0) {
      vertices_[best].n = lines;
      end.t = before;
    }
    return placed;
  }

  // A run in an order that keeps the limit: line by line, a line whose
  // placing leaves the run's other lines and its weekend-off line a cycle,
  // the longest tail first.
  std::vector<std::size_t> orderOf(const Run& run) {
    vertices_.assign(groups_.size() + 1, {});
    refused_.assign(groups_.size(), false);
    for (std::size_t g = 0; g < groups_.size(); ++g) vertices_[g] = {s(g), groups_[g].tail, 0};
    for (std::size_t g : run.lines) vertices_[g].n += 1;
    Vertex& end = vertices_.back();  // the weekend-off line and the lines placed after it
    end = {s(run.weekend), 0, 1};
    std::vector<std::size_t> path;
    while (path.size() < run.lines.size()) {
      std::fill(refused_.begin(), refused_.end(), false);
      for (;;) {
        const std::size_t best = nextOfRun(end);
        const Count placed = linesToPlace(best, end);
        if (placed > 0) {
          path.insert(path.end(), static_cast<std::size_t>(placed), best);
          break;
        }
        refused_[best] = true;
      }
    }
    if (end.t > end.s) throw InternalError("the rotation does not close");
    return path;
  }

  // The cycle's codes, run by run, runs of the same lines ordered alike,
  // with a weekend-off line first.
  std::vector<int> emit(const std::vector<std::size_t>& order) {
    std::map<RunLines, std::vector<std::size_t>> ordered;
    std::vector<int> codes;
    for (std::size_t r : order) {
      Run& run = runs_[r];
      std::sort(run.lines.begin(), run.lines.end());
      RunLines key{run.weekend, run.lines};
      auto alike = ordered.find(key);
      if (alike == ordered.end()) alike = ordered.emplace(key, orderOf(run)).first;
      for (std::size_t g : alike->second) codes.push_back(takeLine(groups_[g]));
      codes.push_back(takeLine(groups_[run.weekend]));
    }
    std::rotate(codes.begin(), codes.end() - 1, codes.end());
    return codes;
  }

  std::vector<Group> groups_;
  int limit_;
  std::vector<std::size_t> weekend_, other_;
  std::vector<Run> runs_;
  std::array<std::set<RunPlace>, kReaches> byReach_;  // runs by reach
  std::vector<Count> left_;                           // per group, lines not yet in a run
  std::vector<Vertex> vertices_;
  std::vector<bool> refused_;
};

}  // namespace
}  // namespace legacy

LegacyWorkStretchOrder legacyWorkStretchOrder(int offDaysPerRun, std::span<const Count> lineCount,
                                              int maxWorkDays) {
  if (maxWorkDays < 1) throw InternalError("a rotation needs a limit of at least one work day");
  int innerLimit = 1;
  std::vector<legacy::Group> groups = legacy::groupsOf(offDaysPerRun, lineCount, innerLimit);
  LegacyWorkStretchOrder order;
  if (groups.empty()) return order;
  order.smallestMaxWorkDays = legacy::smallestLimitOf(groups, innerLimit);
  const int limit = std::max(order.smallestMaxWorkDays, maxWorkDays);
  std::vector<int> cycle = legacy::RunsCycle(groups, limit).build();
  if (cycle.empty()) cycle = legacy::Builder(std::move(groups), limit).build();
  order.codes = legacy::WeekendSpreader(std::move(cycle), limit).spread();
  return order;
}

}  // namespace planning
