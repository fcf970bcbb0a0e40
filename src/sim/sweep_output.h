// Sweep results as text: the per-run records as CSV rows, the summary as CSV or as aligned tables.
// Texts are Windows-1252, like the names they hold.
#pragma once

#include <string>

#include "sim/sweep.h"

namespace duello {

/// The shortest decimal text that reads back to the same value: 0.05, 53.157391, 1e-05.
std::string ShortestText(double value);
std::string ShortestText(float value);

/// The header line and one line per record; lists inside a field are separated by ";", an absent
/// winner is an empty field. Lines end with CR LF.
std::string RecordCsvHeader();
std::string RecordCsvRow(const SweepRecord& record);

/// The summary as CSV: a header, then one row per noise level and strategy.
std::string SummaryCsv(const SweepSummary& summary);

/// The summary as one aligned table per noise level, separated by blank lines (LF line ends).
std::string SummaryText(const SweepSummary& summary);

}  // namespace duello
