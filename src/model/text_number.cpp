/*
 * Reads numbers from text and writes them back. ScanNumber measures the leading number; NumberOf
 * converts just that stretch and StartsWithNumber only tests for it, so both agree on what a
 * number is. The 16-bit conversions round first and then saturate in Clamp16.
 */
#include "model/text_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace duello {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Length of the leading number of text starting at pos, 0 when there is none.
std::size_t ScanNumber(std::string_view text, std::size_t pos) {
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t decimals = 0;
        while (j < text.size() && IsDigit(text[j])) ++j, ++decimals;
        // A point needs a digit on at least one side: "5." and ".5" both have length 2, "-." gives
        // 0. Exponents are not scanned, so "1e3" reads as 1.
        if (digits + decimals > 0) i = j;
        digits += decimals;
    }
    return digits == 0 ? 0 : i - pos;
}

}  // namespace

double NumberOf(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::size_t len = ScanNumber(text, pos);
    if (len == 0) return 0.0;
    // from_chars does not accept a leading '+' and ignores the locale.
    const char* first = text.data() + pos;
    const char* last = first + len;
    if (*first == '+') ++first;
    double value = 0.0;
    if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit: a number too large becomes
        // infinite (so that range checks refuse it), one too small 0.
        const char* digits = first + (*first == '-' ? 1 : 0);
        while (digits < last && *digits == '0') ++digits;
        // Past the leading zeros, a remaining digit means a magnitude of at least 1, hence too
        // large; a point means too small.
        const bool large = digits < last && *digits != '.';
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
        if (*first == '-') value = -value;
    }
    return value;
}

bool StartsWithNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    return ScanNumber(text, pos) > 0;
}

double RoundHalfEven(double x) {
    double r = std::floor(x);
    double diff = x - r;
    if (diff > 0.5) return r + 1.0;
    if (diff < 0.5) return r;
    // Exact half: 2.5 has the even floor 2 and stays there, 3.5 goes to 4, and -2.5 (floor -3)
    // goes to -2.
    return std::fmod(r, 2.0) == 0.0 ? r : r + 1.0;
}

static int16_t Clamp16(double x) {
    // The negated test also catches NaN, which fails every comparison. Casting an out-of-range
    // double would be undefined.
    if (!(x >= -32768.0)) return x != x ? 0 : -32768;  // NaN gives 0
    if (x > 32767.0) return 32767;
    return static_cast<int16_t>(x);
}

int16_t ToInt16Rounded(double x) { return Clamp16(RoundHalfEven(x)); }

int16_t ToInt16Floor(double x) { return Clamp16(std::floor(x)); }

std::string NumberText(long long value) {
    if (value < 0) return std::to_string(value);
    return " " + std::to_string(value);
}

std::string FileNumberText(long long value) { return NumberText(value) + " "; }

std::string PrintedNumber(double value) {
    if (value == 0.0) return " 0";
    std::string text = PlainNumber(value);
    if (text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

std::string PlainNumber(double value) {
    // Negative zero compares equal too, so it loses its sign here.
    if (value == 0.0) return "0";
    char buffer[64];
    // Fifteen digits hide binary residue: 0.1 + 0.2 gives 0.3. From 1e15 up this format switches
    // to an exponent.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    return std::string(buffer, end);
}

std::string DecimalText(double value) {
    // Fixed form can be long: the largest double has 309 digits before the point, the smallest
    // needs 324 decimals.
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

}  // namespace duello
