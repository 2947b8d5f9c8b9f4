#include "planning/rotation.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

#include "core/fault.h"
#include "core/pattern_codes.h"

// How the order is found, and why it is exact.
//
// Only three figures of a line matter: its head (work days from Monday up to
// its first day off), its tail (work days from its last day off up to Sunday)
// and its inner stretches (between two of its days off). Line a may come
// before line b when tail(a) + head(b) <= K. Writing t = tail(a) and
// s = K - head(b), a may precede b exactly when t(a) <= s(b): every line is a
// vertex (s, t) of a digraph, and an order is a Hamiltonian cycle of it (one
// line alone needs t <= s, its own week following it).
//
// For a threshold x, let A(x) be the number of lines with t >= x and B(x)
// the number with s >= x. Such a digraph has a Hamiltonian cycle exactly when
//   (1) A(x) <= B(x) for every x, and
//   (2) the band graph is connected: the thresholds with 0 < A(x) = B(x) < n
//       (tight thresholds) cut the values into bands; every line is an arc
//       from the band of its s to the band of its t, and these arcs must join
//       every band they touch into one component.
// Necessary: a cycle is a permutation, so (1) is Hall's condition. At a tight
// x the lines with t >= x must go to the B(x) = A(x) lines with s >= x, all of
// them, so no step of the cycle goes from t < x to s >= x: each step v -> w
// has t(v) and s(w) in one band, and the cycle is a closed walk through the
// arcs of the band graph using each once, which is only possible when it is
// connected.
// Sufficient: by (1) there is a permutation with t(v) <= s(next(v)); give each
// step v -> w the interval [t(v), s(w)]. Two steps of different cycles whose
// intervals meet can swap their successors; the swap stays valid and joins
// the two cycles into one. When no such pair is left, the intervals of
// different cycles are disjoint, so the gaps between groups of overlapping
// intervals are tight thresholds (no step crosses them, so A(x) = B(x)), each
// group of intervals is one band belonging to one cycle, and a second cycle
// would make the band graph disconnected.
//
// Lines with the same head and tail are the same vertex type, so both
// conditions are counted over at most 21 types, not over the lines. The
// smallest limit is the smallest K from the longest inner stretch up at which
// both hold.
//
// The order. A weekend-off line ends on Sunday (t = 0), so any line may
// follow it (no head is longer than the limit), and the cycle is runs of other lines, each closed
// by a weekend-off line w. When every line may follow a line of its own kind (t <= s, always so
// from a limit of five days), a run can come before w exactly when, starting from the reach s(w)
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

namespace {

struct Shape {
  int head = 0;
  int tail = 0;
  int inner = 0;
};

Shape shapeOf(int code) {
  std::array<bool, 8> off{};
  for (int c = code; c > 0; c /= 10) off[c % 10] = true;
  Shape shape;
  while (shape.head < 7 && !off[shape.head + 1]) ++shape.head;
  while (shape.tail < 7 && !off[7 - shape.tail]) ++shape.tail;
  int run = 0;
  bool offBefore = false;
  for (int d = 1; d <= 7; ++d) {
    if (!off[d]) {
      ++run;
      continue;
    }
    if (offBefore) shape.inner = std::max(shape.inner, run);
    offBefore = true;
    run = 0;
  }
  return shape;
}

// A vertex type of the digraph: lines that may follow a tail up to s and
// leave a tail of t.
struct Vertex {
  int s = 0;
  int t = 0;
  Count n = 0;
};

// Values of s and t lie in kLow..kLow+kSpan-1 (s = K - head with K from 1).
constexpr int kLow = -8;
constexpr int kSpan = 32;

int slot(int value) {
  return value - kLow;
}

// Conditions (1) and (2) above.
bool hasCycle(std::span<const Vertex> vertices) {
  std::array<Count, kSpan> ofS{}, ofT{};
  long total = 0;
  for (const Vertex& v : vertices) {
    if (v.n <= 0) continue;
    ofS[slot(v.s)] += v.n;
    ofT[slot(v.t)] += v.n;
    total += v.n;
  }
  if (total == 0) return true;
  std::array<bool, kSpan> tight{};
  long a = 0, b = 0;
  bool anyTight = false;
  for (int i = kSpan - 1; i >= 0; --i) {
    a += ofT[i];
    b += ofS[i];
    if (a > b) return false;
    tight[i] = a == b && a > 0 && a < total;
    anyTight = anyTight || tight[i];
  }
  if (!anyTight) return true;
  std::array<int, kSpan> band{};
  int bands = 0;
  for (int i = 0; i < kSpan; ++i) {
    if (tight[i]) ++bands;
    band[i] = bands;
  }
  std::array<int, kSpan + 1> parent{};
  for (int i = 0; i <= bands; ++i) parent[i] = i;
  const auto root = [&parent](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  int first = -1;
  for (const Vertex& v : vertices) {
    if (v.n <= 0) continue;
    parent[root(band[slot(v.s)])] = root(band[slot(v.t)]);
    if (first < 0) first = band[slot(v.s)];
  }
  for (const Vertex& v : vertices) {
    if (v.n > 0 && root(band[slot(v.s)]) != root(first)) return false;
  }
  return true;
}

struct Kind {
  int code = 0;
  Count left = 0;
};

// The lines that share a head, a tail and whether their weekend is off.
struct Group {
  int head = 0;
  int tail = 0;
  bool weekend = false;
  Count left = 0;
  std::vector<Kind> kinds;
};

// Places one line of the group: of its kinds, the one with the most lines
// left (the lowest code among equals).
int takeLine(Group& group) {
  Kind* kind = &group.kinds.front();
  for (Kind& k : group.kinds) {
    if (k.left > kind->left) kind = &k;
  }
  kind->left -= 1;
  group.left -= 1;
  return kind->code;
}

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
    long clusters = 0;    // clusters still to start
    long perCluster = 0;  // needy lines to put in each
    int weekendS = -100;  // the largest tail some weekend-off line can follow
  };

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

  // The group whose line comes next: the preferred of those whose placing
  // leaves the rest of the cycle possible.
  std::size_t nextGroup(Vertex& path) {
    const Spread sp = spread();
    if (lastWeekend_) {
      // A gap may begin here: its share of the other lines, and of each of
      // their groups.
      // A line with a long tail that fewer other lines may follow than
      // there are of it must come in runs, one before each of those lines
      // at most; its runs are spread over as many gaps, and such a gap is
      // longer.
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
    const bool cluster = lastWeekend_ && inCluster_ < sp.perCluster;
    const bool due = sp.weekendsLeft > 0 && (sp.othersLeft == 0 || othersInGap_ >= gapTarget_);
    const bool soon = sp.weekendsLeft > 0 && othersInGap_ + 1 >= gapTarget_;
    using Key = std::tuple<int, int, int, int, Count>;
    const auto keyOf = [&](std::size_t g) -> Key {
      const Group& group = groups_[g];
      const int readies = group.tail <= sp.weekendS ? 0 : 1;  // a weekend-off line may follow
      if (group.weekend) {
        if (cluster && sp.needy[g] > 0) return Key{0, 0, 0, 0, -sp.needy[g]};
        if (due && !lastWeekend_) return Key{1, sp.needy[g] > 0 ? 0 : 1, s(group), 0, -group.left};
        return Key{5, 0, 0, 0, -group.left};
      }
      const int spent = quota_.empty() || quota_[g] > 0 ? 0 : 1;  // its share of the gap is in
      if (due && !lastWeekend_) return Key{2 + readies, group.tail, s(group), spent, -group.left};
      // Early in a gap the lines that may lead into a weekend-off line wait
      // for its end.
      return soon ? Key{2 + readies, spent, s(group), group.tail, -group.left}
                  : Key{2 + (1 - readies), spent, s(group), group.tail, -group.left};
    };
    refused_.assign(groups_.size(), false);
    const Vertex before = path;
    for (;;) {
      std::size_t best = groups_.size();
      Key bestKey{};
      for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        if (group.left == 0 || refused_[g] || path.t > s(group)) continue;
        const Key key = keyOf(g);
        if (best == groups_.size() || key < bestKey) {
          best = g;
          bestKey = key;
        }
      }
      if (best == groups_.size()) throw InternalError("the rotation found no next line");
      vertices_[best].n -= 1;
      path.t = groups_[best].tail;
      const bool fine = hasCycle(vertices_);
      vertices_[best].n += 1;
      path = before;
      if (fine) {
        path.t = groups_[best].tail;
        if (groups_[best].weekend) {
          inCluster_ = lastWeekend_ ? inCluster_ + (sp.needy[best] > 0 ? 1 : 0) : 0;
          othersInGap_ = 0;
        } else {
          ++othersInGap_;
          if (!quota_.empty()) quota_[best] -= 1;
        }
        lastWeekend_ = groups_[best].weekend;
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

// Spreads the weekend-off lines further once the cycle stands: while the
// longest gap between two weekend-off lines can be cut, a weekend-off line
// that follows another one moves into it, after a line whose tail it may
// follow. Both places stay within the limit, so the cycle does too.
std::vector<int> spreadWeekends(std::vector<int> codes, int limit) {
  const std::size_t n = codes.size();
  if (n < 3) return codes;
  std::vector<Shape> shape(n);
  std::vector<bool> weekend(n);
  std::vector<std::size_t> next(n), prev(n);
  for (std::size_t i = 0; i < n; ++i) {
    shape[i] = shapeOf(codes[i]);
    weekend[i] = pattern_codes::weekendOff(codes[i]);
    next[i] = (i + 1) % n;
    prev[i] = (i + n - 1) % n;
  }
  const auto follows = [&](std::size_t a, std::size_t b) {
    return shape[a].tail + shape[b].head <= limit;
  };
  // Weekend-off lines that follow another one, by head.
  std::array<std::vector<std::size_t>, 8> movable;
  for (std::size_t i = n; i-- > 0;) {
    if (weekend[i] && weekend[prev[i]])
      movable[static_cast<std::size_t>(shape[i].head)].push_back(i);
  }
  // Gaps by the weekend-off line they start from, in a heap with stamps.
  std::vector<long> gap(n, 0), stamp(n, 0);
  using Entry = std::tuple<long, std::size_t, long>;  // length, start, stamp
  std::vector<Entry> heap;
  const auto push = [&](std::size_t u, long length) {
    gap[u] = length;
    heap.emplace_back(length, n - u, ++stamp[u]);  // the earliest start first among equals
    std::push_heap(heap.begin(), heap.end());
  };
  for (std::size_t u = 0; u < n; ++u) {
    if (!weekend[u]) continue;
    long length = 1;
    std::size_t v = next[u];
    while (!weekend[v]) v = next[v], ++length;
    push(u, length);
  }
  std::vector<bool> moved(n, false);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end());
    const auto [length, key, version] = heap.back();
    heap.pop_back();
    const std::size_t u = n - key;
    if (version != stamp[u] || length != gap[u]) continue;
    if (length < 3) break;
    // The line to follow: as near the middle of the gap as may be.
    std::size_t bestAfter = n, bestLine = n;
    long bestCut = length;
    std::size_t a = next[u];
    for (long d = 1; d <= length - 2; ++d, a = next[a]) {
      const long cut = std::max(d + 1, length - d);
      if (cut >= bestCut) continue;
      for (std::size_t h = 8; h-- > 0;) {
        std::vector<std::size_t>& from = movable[h];
        while (!from.empty() && (moved[from.back()] || from.back() == u ||
                                 !follows(prev[from.back()], next[from.back()]))) {
          from.pop_back();
        }
        if (from.empty() || shape[a].tail + static_cast<int>(h) > limit) continue;
        if (shape[from.back()].tail + shape[next[a]].head > limit) continue;
        bestAfter = a;
        bestLine = from.back();
        bestCut = cut;
        break;
      }
    }
    if (bestLine == n) break;
    const std::size_t w = bestLine, p = prev[w], q = next[w];
    moved[w] = true;
    next[p] = q;
    prev[q] = p;
    push(p, gap[w]);
    const std::size_t b = next[bestAfter];
    next[bestAfter] = w;
    prev[w] = bestAfter;
    next[w] = b;
    prev[b] = w;
    long d = 1;
    for (std::size_t x = next[u]; x != w; x = next[x]) ++d;
    push(u, d);
    push(w, length + 1 - d);
  }
  std::size_t first = 0;
  while (moved[first]) ++first;
  std::vector<int> spread;
  spread.reserve(n);
  std::size_t x = first;
  do {
    spread.push_back(codes[x]);
    x = next[x];
  } while (x != first);
  return spread;
}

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
std::vector<int> runsCycle(std::vector<Group> groups, int limit) {
  std::vector<std::size_t> weekend, other;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].left == 0) continue;
    if (groups[g].head + groups[g].tail > limit) return {};
    (groups[g].weekend ? weekend : other).push_back(g);
  }
  if (weekend.empty() || other.empty()) return {};
  const auto s = [&](std::size_t g) { return limit - groups[g].head; };

  struct Run {
    std::size_t weekend = 0;  // the group of the weekend-off line that closes it
    int reach = 0;
    std::vector<std::size_t> lines;  // groups of its other lines
  };
  std::vector<Run> runs;
  for (std::size_t g : weekend) {
    for (Count i = 0; i < groups[g].left; ++i) runs.push_back({g, s(g), {}});
  }
  // Runs by reach, each by its length so far and its place.
  constexpr int kReaches = 16;  // s and t lie in 0..14 here
  std::array<std::set<std::pair<std::size_t, std::size_t>>, kReaches> byReach;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    byReach[static_cast<std::size_t>(runs[r].reach)].emplace(0, r);
  }

  // Raising the reach, the shortest tails first, the longest limits first:
  // each line to the shortest run it raises, the lowest reach among equals.
  std::vector<Count> left(groups.size(), 0);
  for (std::size_t g : other) left[g] = groups[g].left;
  int longestTail = 0;  // no reach beyond it is needed
  for (std::size_t g : other) longestTail = std::max(longestTail, groups[g].tail);
  std::vector<std::size_t> rising = other;
  std::stable_sort(rising.begin(), rising.end(), [&](std::size_t a, std::size_t b) {
    return groups[a].tail != groups[b].tail ? groups[a].tail < groups[b].tail : s(a) > s(b);
  });
  for (std::size_t g : rising) {
    for (; left[g] > 0; --left[g]) {
      std::size_t from = kReaches;
      for (int reach = groups[g].tail; reach < std::min(s(g), longestTail); ++reach) {
        const auto& bucket = byReach[static_cast<std::size_t>(reach)];
        if (!bucket.empty() &&
            (from == kReaches || bucket.begin()->first < byReach[from].begin()->first)) {
          from = static_cast<std::size_t>(reach);
        }
      }
      if (from == kReaches) break;
      const std::size_t r = byReach[from].begin()->second;
      byReach[from].erase(byReach[from].begin());
      runs[r].reach = s(g);
      runs[r].lines.push_back(g);
      byReach[static_cast<std::size_t>(s(g))].emplace(runs[r].lines.size(), r);
    }
  }

  // The other lines, the longest tails first, each to the shortest run it
  // may join.
  std::vector<std::size_t> falling = other;
  std::stable_sort(falling.begin(), falling.end(),
                   [&](std::size_t a, std::size_t b) { return groups[a].tail > groups[b].tail; });
  std::vector<std::size_t> byReachDown(runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) byReachDown[r] = r;
  std::stable_sort(byReachDown.begin(), byReachDown.end(),
                   [&](std::size_t a, std::size_t b) { return runs[a].reach > runs[b].reach; });
  using Entry = std::pair<long, std::size_t>;  // length, run: the shortest first, then the first
  std::vector<Entry> open;
  const auto later = [](const Entry& a, const Entry& b) { return a > b; };
  std::size_t next = 0;
  for (std::size_t g : falling) {
    while (next < runs.size() && runs[byReachDown[next]].reach >= groups[g].tail) {
      const std::size_t r = byReachDown[next++];
      open.emplace_back(static_cast<long>(runs[r].lines.size()), r);
      std::push_heap(open.begin(), open.end(), later);
    }
    if (left[g] > 0 && open.empty()) return {};
    for (; left[g] > 0; --left[g]) {
      std::pop_heap(open.begin(), open.end(), later);
      Entry& shortest = open.back();
      runs[shortest.second].lines.push_back(g);
      shortest.first += 1;
      std::push_heap(open.begin(), open.end(), later);
    }
  }

  // The runs round the cycle, the empty ones (weekend-off lines that follow
  // another) shared out evenly between the others.
  std::vector<std::size_t> full, empty;
  for (std::size_t r = 0; r < runs.size(); ++r) (runs[r].lines.empty() ? empty : full).push_back(r);
  std::vector<std::size_t> round;
  round.reserve(runs.size());
  for (std::size_t i = 0, e = 0; i < full.size(); ++i) {
    round.push_back(full[i]);
    for (const std::size_t until = (i + 1) * empty.size() / full.size(); e < until; ++e) {
      round.push_back(empty[e]);
    }
  }

  // Each run in an order that keeps the limit: line by line, a line whose
  // placing leaves the run's other lines and its weekend-off line a cycle,
  // the longest tail first.
  std::vector<Vertex> vertices(groups.size() + 1);
  std::vector<bool> refused(groups.size());
  const auto orderOf = [&](const Run& run) {
    for (std::size_t g = 0; g < groups.size(); ++g) vertices[g] = {s(g), groups[g].tail, 0};
    for (std::size_t g : run.lines) vertices[g].n += 1;
    Vertex& end = vertices.back();  // the weekend-off line and the lines placed after it
    end = {s(run.weekend), 0, 1};
    std::vector<std::size_t> path;
    while (path.size() < run.lines.size()) {
      std::fill(refused.begin(), refused.end(), false);
      for (;;) {
        std::size_t best = groups.size();
        for (std::size_t g : other) {
          if (vertices[g].n <= 0 || refused[g] || end.t > vertices[g].s) continue;
          if (best == groups.size() || groups[g].tail > groups[best].tail ||
              (groups[g].tail == groups[best].tail && vertices[g].n > vertices[best].n)) {
            best = g;
          }
        }
        if (best == groups.size()) throw InternalError("the rotation found no next line");
        // All its lines of the run in a row when that leaves a cycle (each
        // may follow the one before), else one.
        const int before = end.t;
        const Count lines = vertices[best].n;
        end.t = groups[best].tail;
        vertices[best].n = 0;
        Count placed = lines;
        if (!hasCycle(vertices)) {
          vertices[best].n = lines - 1;
          placed = hasCycle(vertices) ? 1 : 0;
        }
        if (placed > 0) {
          path.insert(path.end(), static_cast<std::size_t>(placed), best);
          break;
        }
        vertices[best].n = lines;
        end.t = before;
        refused[best] = true;
      }
    }
    if (end.t > end.s) throw InternalError("the rotation does not close");
    return path;
  };
  // Runs of the same lines are ordered alike.
  std::map<std::pair<std::size_t, std::vector<std::size_t>>, std::vector<std::size_t>> ordered;
  std::vector<int> order;
  for (std::size_t r : round) {
    Run& run = runs[r];
    std::sort(run.lines.begin(), run.lines.end());
    auto alike = ordered.find({run.weekend, run.lines});
    if (alike == ordered.end())
      alike = ordered.emplace(std::pair{run.weekend, run.lines}, orderOf(run)).first;
    for (std::size_t g : alike->second) order.push_back(takeLine(groups[g]));
    order.push_back(takeLine(groups[run.weekend]));
  }
  std::rotate(order.begin(), order.end() - 1, order.end());  // a weekend-off line first
  return order;
}

std::vector<Vertex> verticesAt(const std::vector<Group>& groups, int limit) {
  std::vector<Vertex> vertices;
  for (const Group& g : groups) vertices.push_back({limit - g.head, g.tail, g.left});
  return vertices;
}

}  // namespace

int longestStretch(std::span<const int> codes) {
  int longest = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const Shape here = shapeOf(codes[i]);
    const Shape next = shapeOf(codes[(i + 1) % codes.size()]);
    longest = std::max({longest, here.inner, here.tail + next.head});
  }
  return longest;
}

Rotation rotate(int offDaysPerRun, std::span<const Count> lineCount, int maxWorkDays) {
  if (maxWorkDays < 1) throw InternalError("a rotation needs a limit of at least one work day");
  const std::span<const int> codes = pattern_codes::all(offDaysPerRun);
  std::vector<Group> groups;
  int innerLimit = 1;
  for (std::size_t i = 0; i < codes.size() && i < lineCount.size(); ++i) {
    if (lineCount[i] <= 0) continue;
    const Shape shape = shapeOf(codes[i]);
    innerLimit = std::max(innerLimit, shape.inner);
    const bool weekend = pattern_codes::weekendOff(codes[i]);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return g.head == shape.head && g.tail == shape.tail && g.weekend == weekend;
    });
    if (group == groups.end())
      group = groups.insert(groups.end(), Group{shape.head, shape.tail, weekend, 0, {}});
    group->left += lineCount[i];
    group->kinds.push_back({codes[i], lineCount[i]});
  }

  Rotation rotation;
  rotation.maxWorkDays = maxWorkDays;
  if (groups.empty()) return rotation;
  int smallest = innerLimit;
  while (!hasCycle(verticesAt(groups, smallest))) ++smallest;  // ends by 14: every step allowed
  rotation.smallestMaxWorkDays = smallest;
  rotation.feasible = smallest <= maxWorkDays;
  const int limit = std::max(smallest, maxWorkDays);
  std::vector<int> cycle = runsCycle(groups, limit);
  if (cycle.empty()) cycle = Builder(std::move(groups), limit).build();
  rotation.codes = spreadWeekends(std::move(cycle), limit);
  rotation.longestStretch = longestStretch(rotation.codes);

  for (std::size_t i = 0; i < rotation.codes.size(); ++i) {
    if (pattern_codes::weekendOff(rotation.codes[i]))
      rotation.weekendLines.push_back(static_cast<int>(i) + 1);
  }
  const std::vector<int>& at = rotation.weekendLines;
  if (!at.empty()) {
    rotation.largestWeekendGap = static_cast<int>(rotation.codes.size()) - at.back() + at.front();
    for (std::size_t i = 1; i < at.size(); ++i) {
      rotation.largestWeekendGap = std::max(rotation.largestWeekendGap, at[i] - at[i - 1]);
    }
  }
  return rotation;
}
