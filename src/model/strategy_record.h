// The strategy record and the capacities of the strategy tables.
#pragma once

#include <cstdint>
#include <string>

#include "model/shared_text.h"

namespace duello {

/// Capacities of the system's tables.
inline constexpr int kStrategyCapacity = 200;   ///< entries of StrategyTable
inline constexpr int kSelectionCapacity = 35;   ///< participants of Selection
inline constexpr int kMaxMeetingLength = 1000;  ///< rows of MoveHistory
inline constexpr int kGenerationLimit = 1000;   ///< generations of an evolution

/// One strategy. Text fields hold Windows-1252 bytes; a multi-line comment uses CR LF.
struct StrategyRecord {
    std::string Name;        ///< key by which strategies are found, replaced and deleted
    int16_t Family = 0;      ///< family code (families/family_list.h); 0 for an empty work record
    std::string Definition;  ///< layout depends on the family
    int16_t Population = 100;
    SharedText Comment;      ///< CR LF between lines; shared, never changed in place
    std::string SourceFile;  ///< where the strategy was last read or written; empty = never saved

    bool operator==(const StrategyRecord&) const = default;
};

/// Two strategies are the same strategy when family and definition agree.
inline bool SameStrategy(const StrategyRecord& a, const StrategyRecord& b) {
    return a.Family == b.Family && a.Definition == b.Definition;
}

}  // namespace duello
