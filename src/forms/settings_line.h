// The line under the main window's charts that names every setting differing from the start-up
// defaults (noise, dynamic and its settings, continuation, a kept comparison), and the note that
// a loaded meeting kept them.
#pragma once

#include <string>

#include "model/world.h"

namespace duello {

/// Whether the settings line says that the settings were kept from before a meeting was loaded:
/// from the load through the first run after it (the run the load starts), not after.
class MeetingLoadNote {
public:
    /// A meeting was loaded; its own run follows at once.
    void Loaded() { runs_ = 0; }
    /// A run was computed.
    void Ran() {
        if (runs_ >= 0 && runs_ < 2) ++runs_;
    }
    /// True from Loaded() until a second run.
    bool Due() const { return runs_ == 0 || runs_ == 1; }

private:
    int runs_ = -1;  ///< runs since the last load; -1 before any load or once the note is over
};

/// "Noise 5 %; meetings end with probability 2 %; dynamic Moran: intensity 0.5, mutation 0, 1000
/// generations" for the settings that differ from DefaultWorld(), with " kept from before the meeting
/// was loaded" after them when afterLoad is true, then "; comparison kept (dashed curves)" while a run
/// is kept; the first letter upper case. Empty when every setting is at its start-up value and no run
/// is kept. Windows-1252.
std::string SettingsLine(const World& w, bool afterLoad);

}  // namespace duello
