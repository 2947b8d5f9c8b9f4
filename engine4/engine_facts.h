#pragma once

#include "core/engine_facts.h"

// The facts of the 4-day engine: runs of 4 work days and 3 days off.
namespace engine4 {

const EngineFacts& facts();

}  // namespace engine4
