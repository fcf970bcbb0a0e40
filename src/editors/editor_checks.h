// The checks each family editor runs on OK, turning the texts of its boxes into a StrategyRecord and
// the ordered list of messages of the checks that failed.
#pragma once

#include <string>
#include <vector>

#include "editors/editor_families.h"
#include "model/strategy_record.h"

namespace duello {

// The editors' messages, character for character.
inline constexpr const char* kOneCharacterEach = "Each case must be define by only one character";
inline constexpr const char* kOneCharacterExceptFirst =
    "Each case must be define by only one character\rexcept for the two first choice";
inline constexpr const char* kNotCorrectlyDefined = "your strategie isn't correctly define";
inline constexpr const char* kOnlyCdrEachCase = "Use only C D R to define each case";
inline constexpr const char* kOnlyCdrEachChoice = "Use only C D R to define each choice";
inline constexpr const char* kOnlyCdrFirstChoice = "Use only C D R to define the first choice";
inline constexpr const char* kOnlyBooleanStates = "Use only 0 and 1 to define boolean value";
inline constexpr const char* kFirstChoiceOneCharacter = "The first choice have to be define by one caracter";
inline constexpr const char* kAtMostTenCharacters = "A strategie can't contain more than ten caracters";
inline constexpr const char* kFirstAndLastStrategies =
    "You have to determine the first and the last strategies at least!";
// Box texts that would move a definition's fields: its separators typed into a box, or an empty
// first number that lets the numbers after it take its place.
inline constexpr const char* kUnderscoreInNumber =
    "The first two number boxes can't hold \"_\": it separates the numbers of the definition.";
inline constexpr const char* kEmptyFirstNumber =
    "The first number box is empty: the numbers after it would be read in its place. Type 0 there.";
/// The mutant's message for the box at index (0-based, in definition order) holding "#".
std::string HashInMutantBox(std::size_t index);
// Typing checks of the reactive and 0 1 E editors: they inform only.
inline constexpr const char* kOneCharacterPerMove = "Un caract\xE8re par coup";
inline constexpr const char* kOneCharacterPerState =
    "Un caract\xE8re pour d\xE9"
    "finir un \xE9tat: 0 ou 1";

struct EditorCheck {
    /// The record the boxes make (Population 100, SourceFile empty), filled whether or not a check failed.
    StrategyRecord record;
    /// The messages of the failed checks, in the order they are shown.
    std::vector<std::string> messages;
    /// The editor's error flag: set by any failed check; the strategy is stored only when it is clear.
    bool error = false;
};

/// Runs the checks of the family's editor, in their order, on what its boxes hold. family must be 1..10.
EditorCheck CheckEditor(const EditorFamily& family, const EditorInput& input);

}  // namespace duello
