// The built-in named strategies and the small helpers of the move rules and editors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/world.h"

namespace duello {

/// The five built-in names, in the order the mutant editor offers them.
inline constexpr const char* kBuiltinNames[5] = {
    // ("m\xE9" "chant") is one name, split after its escape; the parentheses say so to the compiler.
    "gentille",
    ("m\xE9"
     "chant"),
    "lunatique",
    "rancuni\xE8re",
    "tit_for_tat",
};

/// Index of a built-in name: 1 gentille .. 5 tit_for_tat, 0 for any other text (exact comparison).
int BuiltinIndex(std::string_view name);

/// "C", "D" or, when IncludeRandomLetter is set, "R"; one draw.
char RandomLetter(World& w);

/// Move n of the built-in strategy called name; empty text for an unknown name.
std::string NamedMove(World& w, std::string_view name, int n, int me, int opponent);

/// The i-th character of text (1-based); the last one when i exceeds the length; empty for i = 0.
std::string CharAt(std::string_view text, int i);

/// Byte form of CharAt: 0 stands for the empty text.
inline char CharAtByte(std::string_view text, int i) {
    if (i <= 0 || text.empty()) return 0;
    if (static_cast<std::size_t>(i) > text.size()) return text.back();
    return text[static_cast<std::size_t>(i) - 1];
}

/// The text with "c", "d", "r" replaced by "C", "D", "R".
std::string UpperMoves(std::string_view text);

}  // namespace duello
