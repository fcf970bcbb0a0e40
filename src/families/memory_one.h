// Family 11, memory one: the probability of cooperating at the first move, then after each pair of
// last moves (own move first): CC, CD, DC, DD. A probability strictly between 0 and 1 takes one draw.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "families/family_parts.h"
#include "model/move_rules.h"
#include "model/text_number.h"

namespace duello {

inline constexpr int16_t kMemoryOne = 11;

namespace memory_one {

/// The words w of the generator with w / 2^32 < p are those below ceil(p × 2^32); p × 2^32 is exact
/// in a double (a power of two), and so is its ceiling. For 0 < p < 1 the result is 1 .. 2^32.
inline uint64_t ThresholdOf(double p) { return static_cast<uint64_t>(std::ceil(p * 4294967296.0)); }

/// One move decided by a word of the generator: C below the threshold, else D, without a branch.
[[gnu::always_inline]] inline char MoveOfWord(uint32_t word, uint64_t threshold) {
    return static_cast<char>('D' - static_cast<int>(uint64_t{word} < threshold));
}

/// True when text is a probability the editor accepts: digits with at most four decimals (".25"
/// and "0.25" alike), from 0 to 1; no sign, blank, exponent or comma.
inline bool IsProbabilityText(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!digits(whole) || !digits(decimals) || decimals.size() > 4) return false;
    if (point == std::string_view::npos ? whole.empty() : decimals.empty()) return false;
    return NumberOf(text) <= 1.0;
}

/// The boxes as the messages name them, in definition order.
inline constexpr const char* kBoxNames[] = {"first move", "Me C, Him C", "Me C, Him D", "Me D, Him C", "Me D, Him D"};

}  // namespace memory_one

struct MemoryOneFamily {
    // In definition order: the first move, then CC, CD, DC, DD (own move first).
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", "The probability that I cooperate at my first move, from 0 to 1", BoxKind::kNumber},
        {"Text3", "", "The probability that I cooperate after I cooperated and the opponent cooperated",
         BoxKind::kNumber},
        {"Text4", "", "The probability that I cooperate after I cooperated and the opponent defected",
         BoxKind::kNumber},
        {"Text5", "", "The probability that I cooperate after I defected and the opponent cooperated",
         BoxKind::kNumber},
        {"Text6", "", "The probability that I cooperate after I defected and the opponent defected", BoxKind::kNumber},
    };
    static constexpr TableColumnSpec kColumns[] = {{"Me", 900}, {"Him", 900}, {"I cooperate with probability", 2700}};
    static constexpr TableRowSpec kRows[] = {
        {"CC", {"Text3"}}, {"CD", {"Text4"}}, {"DC", {"Text5"}}, {"DD", {"Text6"}}};
    static constexpr TableSpec kTables[] = {{kColumns, kRows}};
    static constexpr FamilyInfo kInfo{
        .code = kMemoryOne,
        .name = "memory one",
        .caption = "memory one",
        .prefix = "mem1_",
        .form = "memory_one",
        .menuItem = "memory_one_menu",
        .menuCaption = "memory one",
        .menuPosition = 10,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a memory one strategy", "Name of the strategy:",
                  "Each box: a probability of C from 0 to 1, at most four decimals (0.25, .5, 1)"},
        .layout = {.kind = LayoutKind::kGrid,
                   .grid = {.twoFirstMoves = false,
                            .tables = kTables,
                            .groups = {},
                            .typing = {},
                            .firstLabel = "I cooperate first with probability:",
                            .boxWidth = 810}},
    };

    /// The five probabilities, each read as a number: at 1 or more the move is C and at 0 or less D
    /// without a draw; in between a threshold for the generator's word. Any draw makes the meeting
    /// unrepeatable.
    static void Compile(CompiledStrategy& s) {
        const std::string_view d = s.definition;
        std::size_t start = 0;
        for (int i = 0; i < 5; ++i) {
            std::string_view field;
            if (start <= d.size()) {
                const std::size_t end = i < 4 ? d.find('_', start) : std::string_view::npos;
                field = d.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
                start = end == std::string_view::npos ? d.size() + 1 : end + 1;
            }
            const double p = NumberOf(field);
            s.memoryOne.fixed[i] = p >= 1 ? 'C' : (p <= 0 ? 'D' : '\0');
            s.memoryOne.threshold[i] = s.memoryOne.fixed[i] ? 0 : memory_one::ThresholdOf(p);
            if (!s.memoryOne.fixed[i]) s.usesRandom = true;
        }
    }

    /// A last move other than C counts as D.
    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context& ctx, double*, int n,
                                                   const rules::Recent& r, MoveFault&) {
        const int i = n == 1 ? 0 : 1 + 2 * int{r.own1 != 'C'} + int{r.opp1 != 'C'};
        if (const char fixed = s.memoryOne.fixed[i]) return fixed;
        return memory_one::MoveOfWord(ctx.rng.NextWord(), s.memoryOne.threshold[i]);
    }

    /// Each box a probability; a refused box is named in its message. The definition is the boxes
    /// joined by "_", as typed.
    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        Checks checks(r);
        std::string definition;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!memory_one::IsProbabilityText(boxes[i]))
                checks.Fail(std::string("The probability for \"") + memory_one::kBoxNames[i] +
                            "\" must be a number from 0 to 1 with at most four decimals, such as 0.25.");
            definition += (i > 0 ? "_" : "") + boxes[i];
        }
        r.record.Definition = definition;
        NameOrDefault(r, kInfo, name);
    }

    /// Modify: the fields between the "_", the fifth box taking the rest of the text.
    static std::vector<std::string> Split(std::string_view d) {
        std::vector<std::string> boxes;
        std::size_t start = 0;
        for (int i = 0; i < 5; ++i) {
            if (start > d.size()) {
                boxes.emplace_back();
                continue;
            }
            const std::size_t end = i < 4 ? d.find('_', start) : std::string_view::npos;
            boxes.emplace_back(d.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            start = end == std::string_view::npos ? d.size() + 1 : end + 1;
        }
        return boxes;
    }

    /// The random generator does not make strategies of this family.
    static constexpr const char* kRandomName = nullptr;
};

}  // namespace duello
