// Family 1, periodic: a cycle of up to ten moves played over and over.
#pragma once

#include <algorithm>

#include "families/family_parts.h"
#include "model/move_rules.h"

namespace duello {

// Plays a fixed cycle of letters again and again. Compile unrolls the cycle into a table with one
// entry per move of the longest meeting, so that Provisional is a plain lookup by move number and
// needs neither the history nor any state. Check and RandomDefinition produce the definition,
// which is the bare cycle with no separators, and Split gives it back unchanged as the single box.
inline constexpr int16_t kPeriodic = 1;

struct PeriodicFamily {
    static constexpr BoxSpec kBoxes[] = {
        {"Text1", "", "The cycle I play over and over, 1 to 10 letters: C cooperate, D defect, R random",
         BoxKind::kMoves},
    };
    static constexpr SentencePiece kLine1[] = {{"I play periodically:"}, {nullptr, "Text1", 1800}};
    static constexpr SentenceLine kLines[] = {{0, kLine1}};
    static constexpr FamilyInfo kInfo{
        .code = kPeriodic,
        .name = "periodic",
        .caption = "periodic",
        .prefix = "per_",
        .form = "period",
        .menuItem = "strat_per",
        .menuCaption = "periodics",
        .menuPosition = 0,
        .commentBox = "Text11",
        .boxes = kBoxes,
        .texts = {"Definition of a periodical strategy",
                  "Name of the strategy:", "C: cooperate     D: defect     R: random"},
        .layout = {.kind = LayoutKind::kSentence, .sentence = {kLines}},
    };

    /// Move k of a meeting is the cycle's letter for k, parsed once for every move 1..1000.
    static void Compile(CompiledStrategy& s) {
        // One entry more than the longest meeting, because moves count from 1 and entry 0 stays
        // unused. An empty definition leaves '\0' everywhere and a period of 1.
        s.cycle.assign(kMaxMeetingLength + 1, '\0');
        const std::size_t len = s.definition.size();
        // The test also keeps the remainder below from dividing by zero. With "CCD", move 4 takes
        // index 3 % 3 = 0, a C again.
        if (len > 0)
            for (std::size_t k = 1; k <= kMaxMeetingLength; ++k) s.cycle[k] = s.definition[(k - 1) % len];
        s.period = len > 0 ? static_cast<int>(std::min<std::size_t>(len, kMaxMeetingLength + 1)) : 1;
    }

    [[gnu::always_inline]] static char Provisional(const CompiledStrategy& s, rules::Context&, double*, int n,
                                                   const rules::Recent&, MoveFault&) {
        // No bounds check: n must lie in 1..kMaxMeetingLength.
        return s.cycle[static_cast<std::size_t>(n)];
    }

    static void Check(const std::vector<std::string>& boxes, const std::string& name, EditorCheck& r) {
        Checks checks(r);
        // The length is measured on the box as typed, the tests below on the converted text, and
        // those run only while no error is recorded.
        if (boxes[0].size() > 10) checks.Fail(kAtMostTenCharacters);
        r.record.Definition = UpperMoves(boxes[0]);
        NameOrDefault(r, kInfo, name);
        if (checks.NoError() && r.record.Definition.empty()) checks.Fail(kNotCorrectlyDefined);
        if (checks.NoError() && !AllOf(r.record.Definition, "CDR")) checks.Fail(kOnlyCdrEachChoice);
    }

    static std::vector<std::string> Split(std::string_view d) { return {std::string(d)}; }

    static constexpr const char* kRandomName = "AL_Per_";
    /// x = 8 × u, drawn again while x <= 1; one letter for each whole number 1, 2, ... not above x.
    static std::string RandomDefinition(World& w) {
        std::string d;
        double x = 0;
        // Going on only above 1 guarantees at least one letter; x = 3.7 gives three.
        do x = 8 * w.Rng.Next();
        while (x <= 1);
        for (int i = 1; i <= x; ++i) d += RandomLetter(w);
        return d;
    }
};

}  // namespace duello
