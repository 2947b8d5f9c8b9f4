#pragma once

// Functions built twice, once for the x86-64 every machine has and once for
// one with an instruction set more, the loader choosing between them as the
// program starts (an ifunc): one binary for every x86-64. With POPCNT a bit
// count is one instruction, without it the library routine of shifts and
// masks: a function whose loop counts bits (std::popcount) is marked
// ROTAPLAN_POPCNT_CLONES. A member function defined apart from its class has
// the mark on both its declaration and its definition.
//
//   ROTAPLAN_POPCNT_CLONES bool withinTightSets(std::uint64_t tree) const { ... }

#if defined(__x86_64__) && !defined(__POPCNT__)
#define ROTAPLAN_POPCNT_CLONES [[gnu::target_clones("popcnt", "default")]]
#else
#define ROTAPLAN_POPCNT_CLONES
#endif

// The same for a loop over doubles that the compiler spreads over vector
// registers: four at once where the CPU has AVX2, two elsewhere. AVX2 alone
// brings no fused multiply-add, so every operation rounds as it does in the
// default build and the results are the same bit for bit.
#if defined(__x86_64__) && !defined(__AVX2__)
#define ROTAPLAN_AVX2_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define ROTAPLAN_AVX2_CLONES
#endif
