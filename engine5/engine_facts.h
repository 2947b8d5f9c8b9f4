#pragma once

#include "core/engine_facts.h"

// The facts of the 5-day engine: runs of 5 work days and 2 days off.
namespace engine5 {

const EngineFacts& facts();

}  // namespace engine5
