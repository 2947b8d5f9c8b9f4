#pragma once

#include "output/variant.h"

// The rows the programs are built with: each engine's facts with its texts
// and its calculate. Each row is a library of its own, so that an
// interactive program links its own engine only.
const Variant& rotaplan4Variant();
const Variant& rotaplan5Variant();
