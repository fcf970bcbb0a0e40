// Sweep records made by hand for the tests of summaries, tables and charts.
#pragma once

#include <string>
#include <vector>

#include "sim/sweep.h"

namespace duello::test {

/// A record of the given level whose participants ended with the final populations, its winner
/// decided as a run's is.
inline SweepRecord Hand(int level, std::vector<std::string> names, std::vector<int> finals, float rate = 0) {
    SweepRecord r;
    r.level = level;
    r.names = std::move(names);
    r.finalPopulations = std::move(finals);
    r.finalCooperationRate = rate;
    DecideWinner(r);
    return r;
}

}  // namespace duello::test
