// Conversions between numbers and the texts the system reads and writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duello {

/// The leading decimal number of a text: leading blanks skipped, optional sign, digits, optional
/// decimal part; 0 when the text does not start with a number.
double NumberOf(std::string_view text);

/// True when the text, past its leading blanks, starts with a decimal number.
bool StartsWithNumber(std::string_view text);

/// x rounded to the nearest integer, halves to the even integer.
double RoundHalfEven(double x);

/// Rounded to the nearest integer (halves to even) and clamped to the 16-bit range.
int16_t ToInt16Rounded(double x);

/// Whole part (rounded down) clamped to the 16-bit range.
int16_t ToInt16Floor(double x);

/// The number's digits preceded by one blank, or by a minus sign when negative: 3 gives " 3".
std::string NumberText(long long value);

/// The form numbers take in files: one blank (or a minus sign) before the digits, one blank after.
std::string FileNumberText(long long value);

/// A number as the platform prints it: a leading blank (or minus sign), at most 15 significant
/// digits, no trailing zeros; whole values print without decimals.
std::string PrintedNumber(double value);

/// Plain decimal text of a whole value, as text concatenation writes it: 600, -5.
std::string PlainNumber(double value);

/// The shortest decimal text without an exponent that reads back to the value: 0.5, 0.00001, 100,
/// as a command line takes it.
std::string DecimalText(double value);

}  // namespace duello
