// The noise as the GUI shows and takes it: a percentage 0..100 with at most two decimals.
#pragma once

#include <optional>
#include <string>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kNoiseRefusal =
    "The noise must be a percentage from 0 to 100, with at most two decimals (5 or 2.5 for example).";

/// The noise in percent with at most two decimals and no trailing zeros: 0.05 gives "5", 0.025 "2.5".
std::string NoisePercentText(double noise);

/// A noise level as the robustness table and chart label it: NoisePercentText and " %".
std::string NoiseLevelText(double noise);

/// One percentage from 0 to 100 with at most two decimals and at most three digits before the point
/// ("5", "2.5", ".25"; blanks around it allowed) as a probability, exact to the hundredth of a
/// percent; nullopt when the text is not one. The noise dialog and the robustness window's list
/// of levels both read their percentages with it.
std::optional<double> ParseNoisePercent(const std::string& text);

/// What the main window's title ends with while Noise > 0: " \x97 noise 5 %" (an em dash in
/// Windows-1252); empty without noise.
std::string NoiseTitleSuffix(const World& w);

/// OK of the noise dialog: Noise takes the percentage of the text / 100 and ResultsValid is cleared.
/// Refused after a message (nothing stored) when the text is not a number 0..100 with at most two
/// decimals; blanks around it are allowed.
bool StoreNoise(World& w, Ui& ui, const std::string& percentText);

}  // namespace duello
