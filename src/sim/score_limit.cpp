#include "sim/score_limit.h"

#include <algorithm>
#include <cstdlib>

#include "model/text_number.h"

namespace duello {

namespace {

int LargestPayoff(const PayoffMatrix& m) {
    int largest = 0;
    for (int v : {m.R, m.S, m.T, m.P}) largest = std::max(largest, std::abs(v));
    return largest;
}

}  // namespace

std::string ScoreOverflowRefusal(long length, double largest) {
    if (static_cast<double>(length) * largest <= kScoreLimit) return {};
    return "A meeting of " + std::to_string(length) + " moves with a payoff of " + PlainNumber(largest) +
           " can score more than 32767 points: shorten the meetings or lower the payoffs.";
}

std::string ScoreOverflowRefusal(long length, const PayoffMatrix& m) {
    return ScoreOverflowRefusal(length, static_cast<double>(LargestPayoff(m)));
}

}  // namespace duello
