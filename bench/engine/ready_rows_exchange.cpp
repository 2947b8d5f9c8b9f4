/*
 * Trades runs between pattern counts, sweep after sweep, until a sweep trades nothing. build
 * copies the exchange table and indexes its rows by the codes they take from; after each trade the
 * sweep loop uses that index to refresh only the ready bits that may have changed. The counts are
 * changed in place in the given state.
 */
#include "bench/engine/ready_rows_exchange.h"

#include <array>
#include <bit>
#include <cstdint>

namespace engine_bench {
namespace {

constexpr int kWords = (kMaxExchangeRows + 63) / 64;

struct Tables {
  std::array<std::array<std::uint16_t, 4>, kMaxExchangeRows> rows;
  int rowCount;
  // The rows in which a code is A or B, code by code: rowsOf[first[c] ..
  // first[c + 1]).
  std::array<std::uint16_t, kMaxPatternCode + 2> first;
  std::array<std::uint16_t, 2 * kMaxExchangeRows> rowsOf;
};

void build(const CalcState& s, Tables& t) {
  t.rowCount = static_cast<int>(s.exchangeTable.size()) - 1;
  std::array<std::uint16_t, kMaxPatternCode + 2> uses{};
  for (int r = 0; r < t.rowCount; ++r) {
    for (int c = 0; c < 4; ++c) {
      const Count code = s.exchangeTable[r + 1][c + 1];
      s.patternCount[code];  // raises the fault for a code outside the range
      t.rows[r][c] = static_cast<std::uint16_t>(code);
    }
    ++uses[t.rows[r][0]];
    ++uses[t.rows[r][1]];
  }
  t.first[0] = 0;
  // Running sums turn uses into ranges: 2, 0 and 3 uses of codes 0, 1 and 2 give first = 0, 2, 2,
  // 5, so code 1 has an empty range.
  for (std::size_t c = 0; c + 1 < t.first.size(); ++c) t.first[c + 1] = t.first[c] + uses[c];
  std::array<std::uint16_t, kMaxPatternCode + 2> fill{};
  for (int r = 0; r < t.rowCount; ++r) {
    for (int k = 0; k < 2; ++k) {
      const int code = t.rows[r][k];
      t.rowsOf[t.first[code] + fill[code]++] = static_cast<std::uint16_t>(r);
    }
  }
}

}  // namespace

int exchangeReadyRows(CalcState& s) {
  Tables t;
  build(s, t);
  Count* count = s.patternCount.data();
  std::array<std::uint64_t, kWords> ready{};
  auto update = [&](int r) {
    const auto& row = t.rows[r];
    const std::uint64_t bit = std::uint64_t{1} << (r & 63);
    if (count[row[0]] >= 1 && count[row[1]] >= 1) {
      ready[r >> 6] |= bit;
    } else {
      ready[r >> 6] &= ~bit;
    }
  };
  auto updateCode = [&](int code) {
    for (int i = t.first[code]; i < t.first[code + 1]; ++i) update(t.rowsOf[i]);
  };
  // The first ready row at or after r, or rowCount.
  auto nextReady = [&](int r) {
    int w = r >> 6;
    if (w >= kWords) return t.rowCount;
    // Masks off the rows before r: for r = 70, w is 1 and rows 64 to 69 drop out.
    std::uint64_t bits = ready[w] & (~std::uint64_t{0} << (r & 63));
    while (bits == 0) {
      if (++w >= kWords) return t.rowCount;
      bits = ready[w];
    }
    return w * 64 + std::countr_zero(bits);
  };
  for (int r = 0; r < t.rowCount; ++r) update(r);

  int sweeps = 0;
  bool changed = true;
  while (changed) {
    ++sweeps;
    changed = false;
    // The search reads the live bits: a row made ready by a trade is visited in this same sweep if
    // it comes after r, otherwise in the next one.
    for (int r = nextReady(0); r < t.rowCount; r = nextReady(r + 1)) {
      const auto& row = t.rows[r];
      const Count a = count[row[0]];
      const Count b = count[row[1]];
      const Count c = count[row[2]];
      const Count d = count[row[3]];
      const Count m = b < a ? b : a;
      count[row[0]] = a - m;
      count[row[1]] = b - m;
      count[row[2]] = c + m;
      count[row[3]] = d + m;
      changed = true;
      // Only a count reaching or leaving 0 can change readiness. With counts 5, 3, 2, 0, m is 3
      // and they become 2, 0, 5, 3, so only the second and fourth codes need updating.
      if (a == m) updateCode(row[0]);
      if (b == m) updateCode(row[1]);
      if (c == 0) updateCode(row[2]);
      if (d == 0) updateCode(row[3]);
    }
  }
  return sweeps;
}

}  // namespace engine_bench
