// The dynamic of the next run as the Dynamics dialog shows and takes it: the ecological evolution,
// or the Moran process with its intensity of selection, mutation rate and generations.
#pragma once

#include <optional>
#include <string>

#include "model/world.h"
#include "port/ui.h"

namespace duello {

inline constexpr const char* kMoranDynamics = "moran";

inline constexpr const char* kIntensityRefusal =
    "The intensity of selection must be a number above 0 and at most 1 (0.5 for example).";
inline constexpr const char* kMutationRefusal = "The mutation rate must be a number from 0 to 1 (0.01 for example).";
inline constexpr const char* kGenerationsRefusal = "The generations must be a whole number from 1 to 1000000.";

/// What the Dynamics dialog holds when OK is pressed.
struct DynamicsTexts {
    /// The Moran process is chosen (else the ecological evolution).
    bool moran = false;
    std::string intensity, mutation, generations;
};

/// A decimal number ("0.5", ".5", "1e-3"; blanks around it allowed) that is finite; nullopt otherwise.
std::optional<double> ParseDecimal(const std::string& text);

/// The shortest text that reads back to the value: 0.5 gives "0.5", 1 gives "1".
std::string SettingText(double value);

/// What the main window's title ends with while the Moran process is chosen:
/// " \x97 Moran, intensity 0.5" (an em dash in Windows-1252); empty otherwise.
std::string DynamicsTitleSuffix(const World& w);

/// OK of the Dynamics dialog. The ecological evolution: DynamicsName becomes it, the Moran settings
/// stay as they were (their boxes are not read). The Moran process: the intensity (0 < w <= 1), the
/// mutation rate (0..1) and the generations (a whole number 1..1000000) are checked in that order; the
/// first that fails shows its message and nothing is stored. ResultsValid is cleared when stored.
bool StoreDynamics(World& w, Ui& ui, const DynamicsTexts& texts);

}  // namespace duello
