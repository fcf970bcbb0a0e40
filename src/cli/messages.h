// Texts that more than one command of duello-cli prints.
#pragma once

#include <string>

namespace duello::cli {

inline constexpr const char* kMatrixUsage = "--matrix needs four whole numbers R,S,T,P, for example 3,0,5,1";
inline constexpr const char* kTooManySelected = "There are to many selected strategies";

/// "Strategie NAME not found!", as the GUI says it.
inline std::string NotFound(const std::string& name) { return "Strategie " + name + " not found!"; }

/// The line that reports a seed taken from the clock by a command that drew random numbers.
inline std::string ClockSeedReport(uint32_t seed) {
    return "Seed from the clock: " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " repeats this run)";
}

}  // namespace duello::cli
