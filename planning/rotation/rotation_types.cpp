#include "planning/rotation/rotation_types.h"

#include <algorithm>
#include <bit>

#include "core/cpu_clones.h"
#include "core/fault.h"
#include "planning/rules/block_checks.h"

namespace planning {

namespace {

// The most types present on one side of an instance: seven per variant.
constexpr int kMaxSideTypes = 8;
constexpr std::size_t kSubsets = std::size_t{1} << kMaxSideTypes;

// One cell of the transportation plan: an end type's slot and a start
// type's slot, and the components of the lines they lie in.
struct Cell {
  int end = 0;
  int start = 0;
};

// Cells (as bits of the list of cells between components) of which a tree
// may hold at most `slack`.
struct TightSet {
  std::uint64_t cells = 0;
  long slack = 0;
};

// At most seven end and seven start types: the cells fit in 64 bits.
constexpr std::size_t kMaxCells = 64;

// Why closesIntoCycle, the test below, is exact. Let a(e) be the lines ending with type e and
// b(s) those starting with type s. A cycle gives, for every pair (e, s), the
// number x(e, s) of junctions from an end e to a start s: row sums a, column
// sums b, x > 0 only where s may follow e; and the graph of the types, with
// an edge s-e for every line and e-s for every x > 0, is connected (the cycle
// walks through all of it). Conversely take such an x: the directed
// multigraph with an arc s->e per line and x(e, s) arcs e->s is balanced at
// every type and connected, so it has an Eulerian circuit; arcs leaving
// start types are lines and arcs leaving end types are junctions, so the
// circuit alternates them and its lines, in order, are a cycle with every
// junction allowed. The lines alone join the types into components; x is
// connected exactly when some cells with x >= 1 join those components as a
// spanning tree T. Given T, x exists exactly when x - T is a transportation
// plan with margins a - T, b - T, which by Hall's theorem (the totals being
// equal) holds exactly when every set X of end types has
// a'(X) <= b'(N(X)), N(X) the start types that may follow some type of X.
// The test tries every T (cells taken in a fixed order, each joining two
// parts), pruned by that condition for the cells taken so far (adding a
// cell only tightens it); with at most seven end and seven start types there
// are at most seven components and so at most six cells in T. The condition
// for T reads a'(X) <= b'(N(X)) as: at most b(N(X)) - a(X) cells of T enter
// N(X) from end types outside X (with no more cells at a type than it has
// lines), so only the sets X of less slack than T has cells are kept.
//
// An instance of the test in slots: the end types present numbered 0..ends-1,
// the start types 0..starts-1.
class CycleTest {
 public:
  CycleTest(const Junctions& junctions, std::span<const TypedLines> lines) {
    std::array<int, kBlockTypes> endSlot{}, startSlot{};
    endSlot.fill(-1);
    startSlot.fill(-1);
    for (const TypedLines& l : lines) {
      if (l.count <= 0) continue;
      slotOf(endSlot, l.end, endTypes_, ends_);
      slotOf(startSlot, l.start, startTypes_, starts_);
      a_[static_cast<std::size_t>(endSlot[static_cast<std::size_t>(l.end)])] += l.count;
      b_[static_cast<std::size_t>(startSlot[static_cast<std::size_t>(l.start)])] += l.count;
    }
    for (int e = 0; e < ends_; ++e) {
      for (int s = 0; s < starts_; ++s) {
        if (junctions.allowed(endTypes_[static_cast<std::size_t>(e)],
                              startTypes_[static_cast<std::size_t>(s)]))
          follows_[static_cast<std::size_t>(e)] |= static_cast<std::uint8_t>(1u << s);
      }
    }
    neighbours_[0] = 0;
    for (std::size_t x = 1; x < (std::size_t{1} << ends_); ++x) {
      neighbours_[x] =
          neighbours_[x & (x - 1)] | follows_[static_cast<std::size_t>(std::countr_zero(x))];
    }
    findComponents(lines, endSlot, startSlot);
  }

  bool holds() {
    if (ends_ == 0) return true;
    if (!hall()) return false;
    if (parts_ == 1) return true;
    crossCells();
    if (!crossCellsJoinAll()) return false;
    findTightSets();
    return joinFrom(0, parts_, 0);
  }

  // After holds() gave true: a transportation plan of the margins the tree
  // leaves, found by augmenting paths (Hall's condition holds for them, so
  // every line finds its place), and then the tree's cells, one junction
  // each. The tree is added last: an augmenting path may run back through
  // any junction of the plan it grows, and one through a cell of the tree
  // could take the only junction that joins two parts.
  JunctionPlan plan() {
    std::array<std::array<Count, kMaxSideTypes>, kMaxSideTypes> flow{};
    std::array<long, kMaxSideTypes> supply = a_, demand = b_;
    while (augment(flow, supply, demand)) {
    }
    for (int e = 0; e < ends_; ++e) {
      if (supply[static_cast<std::size_t>(e)] != 0)
        throw InternalError("a junction plan that leaves lines out");
    }
    for (const Cell& c : taken_)
      flow[static_cast<std::size_t>(c.end)][static_cast<std::size_t>(c.start)] += 1;
    JunctionPlan plan{};
    for (int e = 0; e < ends_; ++e) {
      for (int s = 0; s < starts_; ++s) {
        plan[static_cast<std::size_t>(endTypes_[static_cast<std::size_t>(e)])]
            [static_cast<std::size_t>(startTypes_[static_cast<std::size_t>(s)])] =
                flow[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)];
      }
    }
    return plan;
  }

 private:
  static void slotOf(std::array<int, kBlockTypes>& slot, int type,
                     std::array<int, kMaxSideTypes>& types, int& count) {
    if (type < 0 || type >= kBlockTypes) throw InternalError("a block type out of range");
    int& s = slot[static_cast<std::size_t>(type)];
    if (s >= 0) return;
    if (count == kMaxSideTypes) throw InternalError("more block types than a variant has");
    types[static_cast<std::size_t>(count)] = type;
    s = count++;
  }

  // Nodes: end slots 0..ends-1, then start slots.
  int root(int x) {
    while (parent_[static_cast<std::size_t>(x)] != x) x = parent_[static_cast<std::size_t>(x)];
    return x;
  }

  // The components of the graph of the lines, numbered 0..parts-1.
  void findComponents(std::span<const TypedLines> lines,
                      const std::array<int, kBlockTypes>& endSlot,
                      const std::array<int, kBlockTypes>& startSlot) {
    for (int i = 0; i < ends_ + starts_; ++i) parent_[static_cast<std::size_t>(i)] = i;
    for (const TypedLines& l : lines) {
      if (l.count <= 0) continue;
      const int e = root(endSlot[static_cast<std::size_t>(l.end)]);
      const int s = root(ends_ + startSlot[static_cast<std::size_t>(l.start)]);
      if (e != s) parent_[static_cast<std::size_t>(e)] = s;
    }
    std::array<int, 2 * kMaxSideTypes> label{};
    label.fill(-1);
    for (int i = 0; i < ends_ + starts_; ++i) {
      int& l = label[static_cast<std::size_t>(root(i))];
      if (l < 0) l = parts_++;
      component_[static_cast<std::size_t>(i)] = l;
    }
  }

  // Hall's condition for the margins as they stand.
  bool hall() const {
    for (int e = 0; e < ends_; ++e) {
      if (a_[static_cast<std::size_t>(e)] < 0) return false;
    }
    std::array<long, kSubsets> bSum{};
    for (std::size_t y = 1; y < (std::size_t{1} << starts_); ++y) {
      const long b = b_[static_cast<std::size_t>(std::countr_zero(y))];
      if (b < 0) return false;
      bSum[y] = bSum[y & (y - 1)] + b;
    }
    std::array<long, kSubsets> aSum{};
    for (std::size_t x = 1; x < (std::size_t{1} << ends_); ++x) {
      aSum[x] = aSum[x & (x - 1)] + a_[static_cast<std::size_t>(std::countr_zero(x))];
      if (aSum[x] > bSum[neighbours_[x]]) return false;
    }
    return true;
  }

  // The allowed cells between two components, in a fixed order.
  void crossCells() {
    cells_.clear();
    for (int e = 0; e < ends_; ++e) {
      for (int s = 0; s < starts_; ++s) {
        if ((follows_[static_cast<std::size_t>(e)] >> s & 1) == 0) continue;
        if (component_[static_cast<std::size_t>(e)] ==
            component_[static_cast<std::size_t>(ends_ + s)])
          continue;
        cells_.push_back({e, s});
      }
    }
    if (cells_.size() > kMaxCells)
      throw InternalError("more cells between components than a variant has");
  }

  bool crossCellsJoinAll() const {
    std::array<int, 2 * kMaxSideTypes> label{};
    for (int p = 0; p < parts_; ++p) label[static_cast<std::size_t>(p)] = p;
    for (const Cell& c : cells_) merge(label, partOfEnd(c), partOfStart(c));
    for (int p = 0; p < parts_; ++p) {
      if (label[static_cast<std::size_t>(p)] != label[0]) return false;
    }
    return true;
  }

  int partOfEnd(const Cell& c) const { return component_[static_cast<std::size_t>(c.end)]; }
  int partOfStart(const Cell& c) const {
    return component_[static_cast<std::size_t>(ends_ + c.start)];
  }

  void merge(std::array<int, 2 * kMaxSideTypes>& label, int p, int q) const {
    const int from = label[static_cast<std::size_t>(p)], to = label[static_cast<std::size_t>(q)];
    if (from == to) return;
    for (int i = 0; i < parts_; ++i) {
      if (label[static_cast<std::size_t>(i)] == from) label[static_cast<std::size_t>(i)] = to;
    }
  }

  // The sets of end slots that a tree could break: a'(X) <= b'(N(X)) holds
  // for the margins less the tree's cells exactly when the tree has at most
  // slack(X) = b(N(X)) - a(X) cells entering N(X) from end slots outside X;
  // a tree has parts - 1 cells, so only sets of less slack count. With them
  // the margins of single types: a tree may not take more of a type's
  // junctions than it has lines.
  void findTightSets() {
    tight_.clear();
    const long most = parts_ - 1;
    std::array<long, kSubsets> bSum{};
    for (std::size_t y = 1; y < (std::size_t{1} << starts_); ++y)
      bSum[y] = bSum[y & (y - 1)] + b_[static_cast<std::size_t>(std::countr_zero(y))];
    std::array<long, kSubsets> aSum{};
    for (std::size_t x = 1; x < (std::size_t{1} << ends_); ++x) {
      aSum[x] = aSum[x & (x - 1)] + a_[static_cast<std::size_t>(std::countr_zero(x))];
      const long slack = bSum[neighbours_[x]] - aSum[x];
      if (slack >= most) continue;
      TightSet t{0, slack};
      for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        const bool outside = (x >> c.end & 1) == 0;
        if (outside && (neighbours_[x] >> c.start & 1) != 0) t.cells |= std::uint64_t{1} << i;
      }
      if (t.cells != 0) tight_.push_back(t);
    }
    for (int e = 0; e < ends_; ++e) {
      if (a_[static_cast<std::size_t>(e)] >= most) continue;
      TightSet t{0, a_[static_cast<std::size_t>(e)]};
      for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].end == e) t.cells |= std::uint64_t{1} << i;
      }
      if (t.cells != 0) tight_.push_back(t);
    }
    for (int s = 0; s < starts_; ++s) {
      if (b_[static_cast<std::size_t>(s)] >= most) continue;
      TightSet t{0, b_[static_cast<std::size_t>(s)]};
      for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].start == s) t.cells |= std::uint64_t{1} << i;
      }
      if (t.cells != 0) tight_.push_back(t);
    }
  }

  // Counts bits for every tight set: the CPU's instruction where it has one.
  ROTAPLAN_POPCNT_CLONES bool withinTightSets(std::uint64_t tree) const {
    for (const TightSet& t : tight_) {
      if (std::popcount(tree & t.cells) > t.slack) return false;
    }
    return true;
  }

  // Tries every set of cells, taken in order from cell `from`, that joins
  // the parts still apart; each taken cell carries at least one junction.
  bool joinFrom(std::size_t from, int apart, std::uint64_t tree) {
    if (apart == 1) {
      for (std::size_t i = 0; i < cells_.size(); ++i) {
        if ((tree >> i & 1) == 0) continue;
        taken_.push_back(cells_[i]);
        a_[static_cast<std::size_t>(cells_[i].end)] -= 1;
        b_[static_cast<std::size_t>(cells_[i].start)] -= 1;
      }
      return true;
    }
    for (std::size_t i = from; i < cells_.size(); ++i) {
      const Cell& c = cells_[i];
      if (joined_[static_cast<std::size_t>(partOfEnd(c))] ==
          joined_[static_cast<std::size_t>(partOfStart(c))])
        continue;
      const std::uint64_t grown = tree | std::uint64_t{1} << i;
      if (!withinTightSets(grown)) continue;
      const std::array<int, 2 * kMaxSideTypes> before = joined_;
      merge(joined_, partOfEnd(c), partOfStart(c));
      if (joinFrom(i + 1, apart - 1, grown)) return true;
      joined_ = before;
    }
    return false;
  }

  // One augmenting path from an end slot with supply left to a start slot
  // with demand left, through allowed cells forward and planned cells
  // backward; false when there is none.
  bool augment(std::array<std::array<Count, kMaxSideTypes>, kMaxSideTypes>& flow,
               std::array<long, kMaxSideTypes>& supply,
               std::array<long, kMaxSideTypes>& demand) const {
    std::array<int, kMaxSideTypes> endFrom{},
        startFrom{};  // the start slot an end was reached from, -1 for the source
    endFrom.fill(-2);
    startFrom.fill(-2);
    std::array<int, kMaxSideTypes> queue{};
    std::size_t head = 0, tail = 0;
    for (int e = 0; e < ends_; ++e) {
      if (supply[static_cast<std::size_t>(e)] > 0) {
        endFrom[static_cast<std::size_t>(e)] = -1;
        queue[tail++] = e;
      }
    }
    while (head < tail) {
      const int e = queue[head++];
      for (int s = 0; s < starts_; ++s) {
        if ((follows_[static_cast<std::size_t>(e)] >> s & 1) == 0 ||
            startFrom[static_cast<std::size_t>(s)] != -2)
          continue;
        startFrom[static_cast<std::size_t>(s)] = e;
        if (demand[static_cast<std::size_t>(s)] > 0) {
          pushAlong(s, endFrom, startFrom, flow, supply, demand);
          return true;
        }
        for (int e2 = 0; e2 < ends_; ++e2) {
          if (flow[static_cast<std::size_t>(e2)][static_cast<std::size_t>(s)] > 0 &&
              endFrom[static_cast<std::size_t>(e2)] == -2) {
            endFrom[static_cast<std::size_t>(e2)] = s;
            queue[tail++] = e2;
          }
        }
      }
    }
    return false;
  }

  // Pushes as much as the path from the source to start slot s allows.
  static void pushAlong(int s, const std::array<int, kMaxSideTypes>& endFrom,
                        const std::array<int, kMaxSideTypes>& startFrom,
                        std::array<std::array<Count, kMaxSideTypes>, kMaxSideTypes>& flow,
                        std::array<long, kMaxSideTypes>& supply,
                        std::array<long, kMaxSideTypes>& demand) {
    long amount = demand[static_cast<std::size_t>(s)];
    for (int at = s;;) {
      const int e = startFrom[static_cast<std::size_t>(at)];
      const int back = endFrom[static_cast<std::size_t>(e)];
      if (back == -1) {
        amount = std::min(amount, supply[static_cast<std::size_t>(e)]);
        break;
      }
      amount =
          std::min<long>(amount, flow[static_cast<std::size_t>(e)][static_cast<std::size_t>(back)]);
      at = back;
    }
    demand[static_cast<std::size_t>(s)] -= amount;
    for (int at = s;;) {
      const int e = startFrom[static_cast<std::size_t>(at)];
      flow[static_cast<std::size_t>(e)][static_cast<std::size_t>(at)] += static_cast<Count>(amount);
      const int back = endFrom[static_cast<std::size_t>(e)];
      if (back == -1) {
        supply[static_cast<std::size_t>(e)] -= amount;
        break;
      }
      flow[static_cast<std::size_t>(e)][static_cast<std::size_t>(back)] -=
          static_cast<Count>(amount);
      at = back;
    }
  }

  int ends_ = 0, starts_ = 0, parts_ = 0;
  std::vector<Cell> taken_;  // the cells of the spanning tree, when holds() found one
  std::vector<TightSet> tight_;
  std::array<int, kMaxSideTypes> endTypes_{}, startTypes_{};
  std::array<long, kMaxSideTypes> a_{}, b_{};
  std::array<std::uint8_t, kMaxSideTypes>
      follows_{};  // per end slot, the start slots that may follow
  std::array<std::uint8_t, kSubsets> neighbours_{};  // per set of end slots
  std::array<int, 2 * kMaxSideTypes> parent_{}, component_{};
  std::array<int, 2 * kMaxSideTypes> joined_ = identity();
  std::vector<Cell> cells_;

  static std::array<int, 2 * kMaxSideTypes> identity() {
    std::array<int, 2 * kMaxSideTypes> id{};
    for (std::size_t i = 0; i < id.size(); ++i) id[i] = static_cast<int>(i);
    return id;
  }
};

}  // namespace

int blockTypeOf(const DayBlock& block) {
  if (block.days < 1 || block.days > kMaxDaysInBlockType) throw InternalError("a block of no days");
  return (block.work ? 0 : kMaxDaysInBlockType) + block.days - 1;
}

DayBlock blockOfType(int type) {
  return {type < kMaxDaysInBlockType, type % kMaxDaysInBlockType + 1};
}

Junctions junctionsOf(const BlockRules& rules) {
  Junctions j;
  for (int e = 0; e < kBlockTypes; ++e) {
    for (int s = 0; s < kBlockTypes; ++s) {
      if (junctionMeetsRules(blockOfType(e), blockOfType(s), rules))
        j.startsAfter[static_cast<std::size_t>(e)] |= static_cast<std::uint16_t>(1u << s);
    }
  }
  return j;
}

bool closesIntoCycle(const Junctions& junctions, std::span<const TypedLines> lines) {
  return CycleTest(junctions, lines).holds();
}

std::optional<JunctionPlan> junctionPlanOf(const Junctions& junctions,
                                           std::span<const TypedLines> lines) {
  CycleTest test(junctions, lines);
  if (!test.holds()) return std::nullopt;
  const JunctionPlan plan = test.plan();
  if (!joinsIntoOne(lines, plan)) throw InternalError("a junction plan in more than one part");
  return plan;
}

bool joinsIntoOne(std::span<const TypedLines> lines, const JunctionPlan& plan) {
  // Nodes: end types 0..13, start types 14..27; each with the nodes it
  // touches, as a mask, then grown from one node.
  std::array<std::uint32_t, 2 * kBlockTypes> touches{};
  std::uint32_t ends = 0, starts = 0;
  for (const TypedLines& l : lines) {
    if (l.count <= 0) continue;
    touches[static_cast<std::size_t>(l.end)] |= 1u << (kBlockTypes + l.start);
    touches[static_cast<std::size_t>(kBlockTypes + l.start)] |= 1u << l.end;
    ends |= 1u << l.end;
    starts |= 1u << l.start;
  }
  for (std::uint32_t em = ends; em != 0; em &= em - 1) {
    const int e = std::countr_zero(em);
    for (std::uint32_t sm = starts; sm != 0; sm &= sm - 1) {
      const int s = std::countr_zero(sm);
      if (plan[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)] <= 0) continue;
      touches[static_cast<std::size_t>(e)] |= 1u << (kBlockTypes + s);
      touches[static_cast<std::size_t>(kBlockTypes + s)] |= 1u << e;
    }
  }
  const std::uint32_t all = ends | starts << kBlockTypes;
  if (all == 0) return true;
  std::uint32_t reached = all & (~all + 1), frontier = reached;
  while (frontier != 0) {
    const int node = std::countr_zero(frontier);
    frontier &= frontier - 1;
    const std::uint32_t fresh = touches[static_cast<std::size_t>(node)] & ~reached;
    reached |= fresh;
    frontier |= fresh;
  }
  return reached == all;
}

long mostJunctions(const Junctions& junctions, std::span<const TypedLines> from,
                   std::span<const TypedLines> to) {
  std::array<long, kBlockTypes> supply{}, demand{};
  for (const TypedLines& l : from)
    supply[static_cast<std::size_t>(l.end)] += std::max<Count>(0, l.count);
  for (const TypedLines& l : to)
    demand[static_cast<std::size_t>(l.start)] += std::max<Count>(0, l.count);
  return mostJunctionFlow(junctions, supply, demand).total;
}

JunctionFlow mostJunctionFlow(const Junctions& junctions, std::array<long, kBlockTypes> supply,
                              std::array<long, kBlockTypes> demand) {
  // flow[e][s], augmented along shortest paths through the residual cells.
  JunctionFlow result;
  auto& flow = result.flow;
  long& total = result.total;
  for (;;) {
    std::array<int, kBlockTypes> endFrom{}, startFrom{};  // -1 from the source, -2 unreached
    endFrom.fill(-2);
    startFrom.fill(-2);
    std::array<int, kBlockTypes> queue{};
    std::size_t head = 0, tail = 0;
    for (int e = 0; e < kBlockTypes; ++e) {
      if (supply[static_cast<std::size_t>(e)] > 0) {
        endFrom[static_cast<std::size_t>(e)] = -1;
        queue[tail++] = e;
      }
    }
    int reached = -1;
    while (head < tail && reached < 0) {
      const int e = queue[head++];
      for (int s = 0; s < kBlockTypes && reached < 0; ++s) {
        if (!junctions.allowed(e, s) || startFrom[static_cast<std::size_t>(s)] != -2) continue;
        startFrom[static_cast<std::size_t>(s)] = e;
        if (demand[static_cast<std::size_t>(s)] > 0) {
          reached = s;
          break;
        }
        for (int e2 = 0; e2 < kBlockTypes; ++e2) {
          if (flow[static_cast<std::size_t>(e2)][static_cast<std::size_t>(s)] > 0 &&
              endFrom[static_cast<std::size_t>(e2)] == -2) {
            endFrom[static_cast<std::size_t>(e2)] = s;
            queue[tail++] = e2;
          }
        }
      }
    }
    if (reached < 0) return result;
    long amount = demand[static_cast<std::size_t>(reached)];
    for (int at = reached;;) {
      const int e = startFrom[static_cast<std::size_t>(at)];
      const int back = endFrom[static_cast<std::size_t>(e)];
      if (back == -1) {
        amount = std::min(amount, supply[static_cast<std::size_t>(e)]);
        break;
      }
      amount = std::min(amount, flow[static_cast<std::size_t>(e)][static_cast<std::size_t>(back)]);
      at = back;
    }
    demand[static_cast<std::size_t>(reached)] -= amount;
    for (int at = reached;;) {
      const int e = startFrom[static_cast<std::size_t>(at)];
      flow[static_cast<std::size_t>(e)][static_cast<std::size_t>(at)] += amount;
      const int back = endFrom[static_cast<std::size_t>(e)];
      if (back == -1) {
        supply[static_cast<std::size_t>(e)] -= amount;
        break;
      }
      flow[static_cast<std::size_t>(e)][static_cast<std::size_t>(back)] -= amount;
      at = back;
    }
    total += amount;
  }
}

int takeKind(std::vector<LineKind>& kinds) {
  if (kinds.empty()) throw InternalError("a line taken from no kinds");
  LineKind* kind = &kinds.front();
  for (LineKind& k : kinds) {
    if (k.left > kind->left) kind = &k;
  }
  if (kind->left <= 0) throw InternalError("a line taken from kinds with none left");
  kind->left -= 1;
  return kind->code;
}

}  // namespace planning
