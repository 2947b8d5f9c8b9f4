#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/fault.h"

// An array indexed from 0 over a dimensioned range 0..last. The storage holds
// up to Capacity entries; the dimensioned range may be set below that at run
// time. An index outside the range raises a Fault, never undefined behaviour.
template <class T, std::size_t Capacity>
class CheckedArray {
 public:
  CheckedArray() : data_{} {}
  // Only the dimensioned range is given values: the storage beyond it is
  // never read before a dimension() or fill() reaches it (a large array
  // dimensioned small costs nothing to make).
  explicit CheckedArray(long last) { dimension(last); }

  // Sets the dimensioned range to 0..last; every entry becomes T{}.
  void dimension(long last) {
    if (last < -1 || last >= static_cast<long>(Capacity)) {
      throw Fault("cannot dimension an array to 0.." + std::to_string(last));
    }
    size_ = static_cast<std::size_t>(last + 1);
    fill(T{});
  }

  void fill(const T& value) {
    for (std::size_t i = 0; i < size_; ++i) data_[i] = value;
  }

  T& operator[](long index) { return data_[checked(index)]; }
  const T& operator[](long index) const { return data_[checked(index)]; }

  // The entries first .. first + count - 1, checked once as a whole: for loops
  // that would otherwise check every index on its own.
  T* range(long first, long count) {
    if (count > 0) {
      checked(first);
      checked(first + count - 1);
    }
    return data_.data() + first;
  }
  const T* range(long first, long count) const {
    return const_cast<CheckedArray*>(this)->range(first, count);
  }

  // Number of entries in the dimensioned range (last index + 1).
  std::size_t size() const { return size_; }
  const T* data() const { return data_.data(); }
  T* data() { return data_.data(); }

 private:
  std::size_t checked(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= size_) {
      throw Fault("index " + std::to_string(index) + " outside 0.." +
                  std::to_string(static_cast<long>(size_) - 1));
    }
    return static_cast<std::size_t>(index);
  }

  std::array<T, Capacity> data_;
  std::size_t size_ = Capacity;
};
