#pragma once

// The global operator new replaced by one that counts, for the checks that a
// path allocates nothing. Add counting_new.cpp to the check's own sources.

// The allocations made since the program started.
long heapAllocations();
