#pragma once

#include "core/variant.h"

// The Variant row of rotaplan5, with the five-day engine.
const Variant& rotaplan5Variant();
