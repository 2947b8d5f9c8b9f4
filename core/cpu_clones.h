#pragma once

// Functions built twice, once for the x86-64 every machine has and once for
// one with the POPCNT instruction, the loader choosing between them as the
// program starts (an ifunc): one binary for every x86-64, a bit count of one
// instruction where the CPU has it, and the library routine of shifts and
// masks where it has not. For a function whose loop counts bits
// (std::popcount): mark it ROTAPLAN_POPCNT_CLONES.
//
//   ROTAPLAN_POPCNT_CLONES bool withinTightSets(std::uint64_t tree) const { ... }

#if defined(__x86_64__) && !defined(__POPCNT__)
#define ROTAPLAN_POPCNT_CLONES [[gnu::target_clones("popcnt", "default")]]
#else
#define ROTAPLAN_POPCNT_CLONES
#endif
