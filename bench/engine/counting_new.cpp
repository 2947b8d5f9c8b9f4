/*
 * Backs the global operator new with malloc, adding one to a shared count on each call.
 */
#include "bench/engine/counting_new.h"

#include <cstdlib>
#include <new>

namespace {
long allocations = 0;
}

long heapAllocations() {
  return allocations;
}

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would throw here, so size 0 requests 1 byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // The call counts it, once per array.
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
