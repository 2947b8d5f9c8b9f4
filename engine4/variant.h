#pragma once

#include "core/variant.h"

// The Variant row of rotaplan4, with the four-day engine.
const Variant& rotaplan4Variant();
