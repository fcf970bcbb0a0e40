#include "forms/noise_setting.h"

#include <charconv>
#include <cmath>

#include "sim/meeting.h"

namespace duello {

std::string NoisePercentText(double noise) {
    // std::to_chars: the same text whatever the locale the toolkit set.
    char text[400];
    std::string s(
        text,
        std::to_chars(text, text + sizeof text, std::round(noise * 10000.0) / 100.0, std::chars_format::fixed, 2).ptr);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string NoiseTitleSuffix(const World& w) {
    return NoiseOn(w) ? " \x97 noise " + NoisePercentText(w.Noise) + " %" : std::string();
}

std::string NoiseLevelText(double noise) { return NoisePercentText(noise) + " %"; }

std::optional<double> ParseNoisePercent(const std::string& percentText) {
    std::size_t from = percentText.find_first_not_of(" \t");
    std::size_t to = percentText.find_last_not_of(" \t");
    const std::string text = from == std::string::npos ? std::string() : percentText.substr(from, to - from + 1);
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
    const auto digitsOnly = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    const bool shaped = !(whole.empty() && decimals.empty()) && digitsOnly(whole) && digitsOnly(decimals) &&
                        decimals.size() <= 2 && whole.size() <= 3;
    // Hundredths of a percent, exactly: 2.5 % is 250.
    const long hundredths =
        shaped ? std::stol("0" + whole) * 100 + std::stol("0" + (decimals + "00").substr(0, 2)) : -1;
    if (hundredths < 0 || hundredths > 10000) return std::nullopt;
    return static_cast<double>(hundredths) / 10000.0;
}

bool StoreNoise(World& w, Ui& ui, const std::string& percentText) {
    const std::optional<double> noise = ParseNoisePercent(percentText);
    if (!noise) {
        ui.Message(kNoiseRefusal);
        return false;
    }
    w.Noise = *noise;
    w.ResultsValid = false;
    return true;
}

}  // namespace duello
