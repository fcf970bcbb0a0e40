#include "forms/settings_line.h"

#include <cctype>
#include <vector>

#include "dynamics/dynamics.h"
#include "forms/continuation_setting.h"
#include "forms/dynamics_setting.h"
#include "forms/noise_setting.h"
#include "sim/run_simulation.h"

namespace duello {

namespace {

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

}  // namespace

std::string SettingsLine(const World& w, bool afterLoad) {
    const World start = DefaultWorld();
    std::vector<std::string> settings;
    if (w.Noise != start.Noise) settings.push_back("noise " + NoiseLevelText(w.Noise));
    if (w.Continuation != start.Continuation)
        settings.push_back("meetings end with probability " + EndingPercentText(w) + " %");
    if (w.DynamicsName != start.DynamicsName) settings.push_back("dynamic " + DynamicsCaption(DynamicsOf(w)));
    std::string line = Joined(settings, "; ");
    if (!line.empty() && afterLoad) line += " kept from before the meeting was loaded";
    if (w.Comparison.kept) line += std::string(line.empty() ? "" : "; ") + "comparison kept (dashed curves)";
    if (!line.empty()) line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}

}  // namespace duello
