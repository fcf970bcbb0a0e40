// How duello-cli prints the results of a run: as text, or as one JSON object for scripts.
#pragma once

#include <iosfwd>
#include <string>

#include "model/world.h"

namespace duello::cli {

enum class Format { kText, kJson };

/// Parses "text" or "json".
bool ParseFormat(const std::string& text, Format& format);

/// Prints the results of the last run (ResultsValid set).
void PrintRun(World& w, std::ostream& out, Format format);

}  // namespace duello::cli
