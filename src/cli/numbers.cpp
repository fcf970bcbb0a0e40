#include "cli/numbers.h"

#include <charconv>

namespace duello::cli {

bool IsDecimalText(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<long long> DecimalNumber(std::string_view text, long long min, long long max) {
    if (!IsDecimalText(text)) return std::nullopt;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
    // The digits are read as an unsigned magnitude, so that the smallest long long reads too.
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr auto kMaxMagnitude = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    long long value = 0;
    if (!negative) {
        if (magnitude > kMaxMagnitude) return std::nullopt;
        value = static_cast<long long>(magnitude);
    } else {
        if (magnitude > kMaxMagnitude + 1) return std::nullopt;
        value =
            magnitude == kMaxMagnitude + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

bool SplitDecimalPair(const std::string& text, std::string& min, std::string& max) {
    const auto comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
    min = text.substr(0, comma);
    max = text.substr(comma + 1);
    return IsDecimalText(min) && IsDecimalText(max);
}

namespace {

constexpr const char* kNotDecimal = " is not a whole number written in decimal digits";

}  // namespace

CLI::Validator Decimal(long long min, long long max) {
    const std::string range = "from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            if (!IsDecimalText(text)) return text + kNotDecimal;
            const auto value = DecimalNumber(text, min, max);
            if (!value) return text + " is not a whole number " + range;
            text = std::to_string(*value);
            return {};
        },
        std::to_string(min) + ".." + std::to_string(max), "decimal");
}

CLI::Validator DecimalText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (!IsDecimalText(text)) return text + kNotDecimal;
            return {};
        },
        "", "decimal");
}

}  // namespace duello::cli
