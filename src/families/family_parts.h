// The pieces several families share: the editors' messages, the error flag of one press of OK,
// and the checks and splits of the grid and number-box layouts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "families/family.h"
#include "model/world.h"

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

// Tooltips several editors share.
inline constexpr const char* kFirstMoveTip = "My first move: C cooperate, D defect, R random";
inline constexpr const char* kFirstTwoMovesTip = "My first two moves, one letter each: move 1, then move 2";

/// The error flag and the messages of one press of OK.
class Checks {
public:
    explicit Checks(EditorCheck& result) : result_(result) {}
    void Fail(const std::string& message) {
        result_.messages.push_back(message);
        result_.error = true;
    }
    bool NoError() const { return !result_.error; }

private:
    EditorCheck& result_;
};

/// True when every character of text is one of allowed.
bool AllOf(std::string_view text, std::string_view allowed);

/// Boxes [first, last) each of exactly one character.
bool OneCharacterEach(const std::vector<std::string>& boxes, std::size_t first, std::size_t last);

/// The boxes' texts one after the other.
std::string Joined(const std::vector<std::string>& boxes);

/// The name typed, or for an empty one the family prefix and the first six characters of the definition.
void NameOrDefault(EditorCheck& r, const FamilyInfo& family, const std::string& name);

/// How a grid family's boxes are checked.
struct GridCheck {
    std::size_t firstLength = 1;  ///< characters of the first-move box
    bool twoSteps = false;        ///< the box lengths are checked in two steps, the boxes split at box 9
    std::size_t moveLetters = 0;  ///< 0: every character a move letter; else only that many, the rest state digits
};

/// The grid families' checks: the box lengths, the definition built and converted, the default name or
/// the length check, the letters.
void CheckGridBoxes(const FamilyInfo& family, const GridCheck& how, const std::vector<std::string>& boxes,
                    const std::string& name, EditorCheck& r);

/// Gradual and n TIT FOR p TAT k: a first move and three number boxes, which are not tested.
void CheckNumberBoxes(const FamilyInfo& family, const std::vector<std::string>& boxes, const std::string& name,
                      EditorCheck& r);

/// Grid families for Modify: the first-move box takes firstLength characters, each later box one.
std::vector<std::string> SplitGrid(std::string_view d, std::size_t firstLength, std::size_t boxCount);

/// Gradual and n TIT FOR p TAT k for Modify: first move, then three numbers separated by "_".
std::vector<std::string> SplitNumberBoxes(std::string_view d);

/// The three numbers of a gradual or n TIT FOR p TAT k definition: the texts between the "_"
/// separators, the first searched from position 3. A missing separator counts as the end of the text.
std::array<std::string, 3> SplitNumberFields(std::string_view definition);

/// The eight "#"-terminated fields of a mutant definition; a missing "#" counts as the end of the text.
std::array<std::string, 8> SplitMutantFields(std::string_view definition);

/// Random definitions: count letters by RandomLetter, in order.
std::string RandomLetters(World& w, int count);

/// Random definitions of gradual and n TIT FOR p TAT k: one letter, then three numbers, each the integer
/// part of 5 × u drawn again while 0, written letter + text(a) + "_" + text(b) + "_" + text(c).
std::string RandomNumberDefinition(World& w);

}  // namespace duello
