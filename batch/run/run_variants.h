#pragma once

#include "output/variant.h"

// The rows of the two variants a run works with.
namespace batch {

struct Variants {
  const Variant& four;
  const Variant& five;
};

}  // namespace batch
