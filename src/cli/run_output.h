// How duello-cli prints the results of a run: as text, or as one JSON object for scripts.
#pragma once

#include <iosfwd>
#include <string>

#include "model/run_start.h"
#include "model/world.h"

namespace duello::cli {

enum class Format { kText, kJson };

/// Parses "text" or "json".
bool ParseFormat(const std::string& text, Format& format);

/// Prints the results of the last run (ResultsValid set). JSON ends with what repeats the command:
/// "seed" (the 32-bit seed used), "skip" (the draws skipped after seeding) and "noise".
void PrintRun(World& w, std::ostream& out, Format format, const RunStart& start);

/// A single-precision value in its shortest form that reads back to the same float (53.157391,
/// not 53.15739059448242), with ".0" after a whole value as JSON writers put it.
std::string ShortestFloatText(float value);

}  // namespace duello::cli
