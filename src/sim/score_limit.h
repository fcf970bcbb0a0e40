// The scores of a meeting are 16-bit: the longest meeting a payoff matrix can score.
#pragma once

#include <string>

#include "model/world.h"

namespace duello {

/// The largest score (and the largest sum of populations) 16 bits hold.
inline constexpr long kScoreLimit = 32767;

/// Why a meeting of this length cannot be scored in 16 bits with these payoffs (the largest
/// absolute payoff times the length above 32767); empty when it can.
std::string ScoreOverflowRefusal(long length, const PayoffMatrix& m);

/// The same for the largest absolute payoff given as a number (a matrix not yet narrowed to 16 bits).
std::string ScoreOverflowRefusal(long length, double largestPayoff);

}  // namespace duello
