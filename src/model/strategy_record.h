// The strategy record, the family codes and the capacities of the strategy tables.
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

/// Family codes (the `Family` field).
enum FamilyCode : int16_t {
    kPeriodic = 1,
    kReactive11 = 2,
    kTwoMoves02 = 3,
    kState01E = 4,
    kGradual = 5,
    kBalance11B = 6,
    kReactive12 = 7,
    kReactive22 = 8,
    kTitForTat = 9,  ///< n TIT FOR p TAT k
    kMutant = 10,
};

/// Number of family codes 0..10: the ten families and 0, which stands for any unknown code.
inline constexpr int kFamilyCodeCount = kMutant + 1;

/// One strategy. Text fields hold Windows-1252 bytes; a multi-line comment uses CR LF.
struct StrategyRecord {
    std::string Name;        ///< key by which strategies are found, replaced and deleted
    int16_t Family = 0;      ///< family code 1..10; 0 for an empty work record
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
