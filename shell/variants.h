#pragma once

#include "shell/variant.h"

// The Variant rows. Each interactive program links exactly one of them, and
// with it the engine of its variant.
const Variant& rotaplan4Variant();
const Variant& rotaplan5Variant();
