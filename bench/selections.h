// The selection the run benchmarks share: 35 strategies of every family (two of them drawing random
// letters), population 100, meetings of 1000 moves.
#pragma once

#include "model/world.h"

namespace duello::bench {

World ThirtyFive();

}  // namespace duello::bench
