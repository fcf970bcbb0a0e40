// Family 10, mutant: up to four built-in strategies played one after the other, each for a number of moves.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>

#include "families/family_parts.h"
#include "model/move_rules.h"
#include "model/text_number.h"

namespace duello {

inline constexpr int16_t kMutant = 10;

struct MutantFamily {
    // In definition order: strategy 1, duration 1, strategy 2, duration 2, strategy 3, duration 3, strategy 4.
    static constexpr BoxSpec kBoxes[] = {
        {"Combo1", "", "The built-in strategy I play during the 1st period", BoxKind::kCombo},
        {"dure1", "0", "How many moves the 1st period lasts (0 skips it)", BoxKind::kNumber},
        {"Combo2", "", "The built-in strategy I play during the 2nd period", BoxKind::kCombo},
        {"dure2", "0", "How many moves the 2nd period lasts (0 skips it)", BoxKind::kNumber},
        {"Combo3", "", "The built-in strategy I play during the 3rd period", BoxKind::kCombo},
        {"dure3", "0", "How many moves the 3rd period lasts (0 skips it)", BoxKind::kNumber},
        {"Combo4", "", "The built-in strategy I play from the end of the 3rd period to the end of the meeting",
         BoxKind::kCombo},
    };
    static constexpr TableColumnSpec kColumns[] = {{"Period :", 900}, {"During:", 1005}, {"Strategy :", 2250}};
    // Row four has no duration: its strategy plays to the end of the meeting.
    static constexpr ComboRowSpec kRows[] = {
        {"1st", "dure1", "Combo1"}, {"2nd", "dure2", "Combo2"}, {"3th", "dure3", "Combo3"}, {"4th", nullptr, "Combo4"}};
    static constexpr FamilyInfo kInfo{
        .code = kMutant,
        .name = "mutant",
        .caption = "strat mutant",
        .prefix = "mutant_",
        .form = "Mutant",
        .menuItem = "mut",
        .menuCaption = "strat mutant",
        .menuPosition = 9,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a mutant strategy", "Name of the strategie:"},
        .layout = {.kind = LayoutKind::kCombo, .combo = {kColumns, kRows, 450, 600}},
    };

    /// The built-in index of each strategy and the three durations; the meeting repeats itself once
    /// the fourth strategy plays, if it draws no random numbers.
    static void Compile(CompiledStrategy& s) {
        auto fields = SplitMutantFields(s.definition);
        for (int i = 0; i < 4; ++i) {
            s.phaseStrategy[i] = BuiltinIndex(fields[static_cast<std::size_t>(2 * i)]);
            if (s.phaseStrategy[i] == 3) s.usesRandom = true;  // lunatique
        }
        for (int i = 0; i < 3; ++i) s.durations[i] = NumberOf(fields[static_cast<std::size_t>(2 * i + 1)]);
        // The fourth strategy plays from the move after the last of the three limits.
        const double* d = s.durations;
        const double last = std::max({d[0], d[0] + d[1], d[0] + d[1] + d[2]});
        if (!(last < kMaxMeetingLength)) s.repeatFrom = 0;
        else if (last >= 2) s.repeatFrom = static_cast<int>(std::floor(last)) + 1;
    }

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context& ctx, double*, int n,
                                                   const rules::Recent& r, MoveFault&) {
        const double k = n;
        int which = 3;
        if (k <= s.durations[0]) which = 0;
        else if (k <= s.durations[0] + s.durations[1]) which = 1;
        else if (k <= s.durations[0] + s.durations[1] + s.durations[2]) which = 2;
        return rules::Named(s.phaseStrategy[which], n, r, ctx);
    }

    /// No letter conversion; the first and the last strategy must be given.
    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        Checks checks(r);
        std::string definition;
        for (const auto& b : boxes) definition += b + "#";
        r.record.Definition = definition + "#";
        NameOrDefault(r, kInfo, name);
        if (boxes[0].empty() || boxes[6].empty()) checks.Fail(kFirstAndLastStrategies);
        // Each field ends with "#": one inside a box would shift every field after it.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].find('#') != std::string::npos) {
                checks.Fail(HashInMutantBox(i));
                break;
            }
        }
    }

    /// Fields each followed by "#"; a field past the last "#" is empty. Durations are shown as their
    /// numeric value, the third as a whole number.
    static std::vector<std::string> Split(std::string_view d) {
        std::string fields[7];
        std::size_t start = 0;
        for (auto& f : fields) {
            if (start > d.size()) break;
            const std::size_t hash = d.find('#', start);
            f = std::string(d.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
            if (hash == std::string_view::npos) break;
            start = hash + 1;
        }
        return {fields[0], DurationText(NumberOf(fields[1])),
                fields[2], DurationText(NumberOf(fields[3])),
                fields[4], PlainNumber(ToInt16Rounded(NumberOf(fields[5]))),
                fields[6]};
    }

    /// Random meetings never invent a mutant.
    static constexpr const char* kRandomName = nullptr;

private:
    // A duration as the text of its value, read back as the same value: the shortest text as a rule;
    // digits without an exponent where that text would be read otherwise (1e-05 reads as 1,
    // 5.55555555555556e+25 as 5.55...), and a number too large for a double for an infinite one.
    static std::string DurationText(double value) {
        std::string text = PlainNumber(value);
        if (NumberOf(text) == value) return text;
        if (std::isinf(value)) return (value < 0 ? "-1" : "1") + std::string(309, '0');
        char buffer[400];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
        return std::string(buffer, end);
    }
};

}  // namespace duello
