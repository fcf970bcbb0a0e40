#include "forms/dynamics_setting.h"

#include <charconv>
#include <cmath>

#include "dynamics/moran_process.h"
#include "sim/sweep_output.h"

namespace duello {

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos) return {};
    return text.substr(from, text.find_last_not_of(" \t") - from + 1);
}

}  // namespace

std::optional<double> ParseDecimal(const std::string& text) {
    const std::string t = Trimmed(text);
    // from_chars takes no sign "+" and reads "inf" and "nan": neither is a setting.
    if (t.empty() || t.find_first_not_of("0123456789.eE-+") != std::string::npos) return std::nullopt;
    double value = 0;
    // std::from_chars: the same reading whatever the locale the toolkit set.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string SettingText(double value) { return ShortestText(value); }

std::string DynamicsTitleSuffix(const World& w) {
    if (w.DynamicsName != kMoranDynamics) return {};
    return " \x97 Moran, intensity " + SettingText(w.Moran.intensity);
}

bool StoreDynamics(World& w, Ui& ui, const DynamicsTexts& texts) {
    if (!texts.moran) {
        w.DynamicsName = kDefaultDynamics;
        w.ResultsValid = false;
        return true;
    }
    const std::optional<double> intensity = ParseDecimal(texts.intensity);
    if (!intensity || !(*intensity > 0 && *intensity <= 1)) {
        ui.Message(kIntensityRefusal);
        return false;
    }
    const std::optional<double> mutation = ParseDecimal(texts.mutation);
    if (!mutation || !(*mutation >= 0 && *mutation <= 1)) {
        ui.Message(kMutationRefusal);
        return false;
    }
    const std::string generationsText = Trimmed(texts.generations);
    long long generations = 0;
    const auto [end, error] =
        std::from_chars(generationsText.data(), generationsText.data() + generationsText.size(), generations);
    if (generationsText.empty() || error != std::errc() || end != generationsText.data() + generationsText.size() ||
        generations < 1 || generations > kMoranGenerationLimit) {
        ui.Message(kGenerationsRefusal);
        return false;
    }
    w.DynamicsName = kMoranDynamics;
    w.Moran.intensity = *intensity;
    // -0 is stored as 0, so that it reads back as "0".
    w.Moran.mutation = *mutation == 0 ? 0.0 : *mutation;
    w.Moran.generations = static_cast<int32_t>(generations);
    w.ResultsValid = false;
    return true;
}

}  // namespace duello
