// Numbers on duello-cli's command line: decimal whole numbers only, never octal or hex, each
// refused with a message when it is not a whole number in its range.
#pragma once

#include <CLI/CLI.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace duello::cli {

/// The value of a decimal whole number: an optional sign, then digits and nothing else (no blank, no
/// "0x", no exponent, no decimal point; leading zeros are decimal). Empty when the text is not one or
/// its value lies outside min..max.
std::optional<long long> DecimalNumber(std::string_view text, long long min = std::numeric_limits<long long>::min(),
                                       long long max = std::numeric_limits<long long>::max());

/// True when the text is an optional sign followed by digits only, however many.
bool IsDecimalText(std::string_view text);

/// Splits "MIN,MAX" into its two texts, each a decimal whole number (the random-meeting dialog's checks
/// then judge their range); false when the text is not two of them separated by one comma.
bool SplitDecimalPair(const std::string& text, std::string& min, std::string& max);

/// An option check for a decimal whole number from min to max. The option receives the number
/// without its leading zeros, so that CLI11 (which reads "010" as octal) takes it as written.
CLI::Validator Decimal(long long min, long long max);

/// An option check for decimal digits with an optional sign, whatever their value: the command
/// checks the range itself, as the matching dialog does.
CLI::Validator DecimalText();

}  // namespace duello::cli
