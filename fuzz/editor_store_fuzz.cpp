// The editors' checks and StoreStrategy on arbitrary box texts: nothing crashes; a refused strategy
// leaves the table as it was; a stored one is in the table (at most 200 entries), and Modify of it
// (its definition split back into its editor's boxes) followed by OK is accepted and builds a
// strategy of the same name that plays the same moves, so no box text can shift a definition's
// fields. (Number boxes come back as their values: "abc" as a duration plays as 0 and returns as "0";
// a mutant's third duration comes back as a whole number, as Modify shows it, so there only the
// acceptance is checked.)
//
// Input: from the end the family code, the table to start from and the answers to the overwrite
// questions; from the front the texts of the boxes in definition order, then the name and comment.
#include <cstdint>

#include "editors/define_strategy.h"
#include "editors/definition_split.h"
#include "fuzz_input.h"
#include "model/text_number.h"
#include "model/world.h"
#include "port/ui.h"
#include "sim/meeting.h"

using namespace duello;

namespace {

StrategyRecord Record(std::string name, int16_t family, std::string definition) {
    StrategyRecord r;
    r.Name = std::move(name);
    r.Family = family;
    r.Definition = std::move(definition);
    return r;
}

// One-line boxes never hold a line break: the editors turn a pasted one into a blank and the command
// line refuses it, before the core sees the text.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

bool SameRecords(const std::vector<StrategyRecord>& a, const std::vector<StrategyRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].Family != b[i].Family || a[i].Definition != b[i].Definition ||
            a[i].Comment != b[i].Comment)
            return false;
    return true;
}

// The moves of a meeting against a fixed opponent, with the seed fixed; "!" and the message when a
// move could not be played.
// The sixth "#" field of a mutant definition (its third duration), as Modify reads it.
std::string ThirdDuration(const std::string& d) {
    std::size_t start = 0;
    for (int field = 0; field < 5; ++field) {
        const std::size_t hash = d.find('#', start);
        if (hash == std::string::npos) return {};
        start = hash + 1;
    }
    return d.substr(start, d.find('#', start) - start);
}

std::string MovesAgainst(const StrategyRecord& s, const StrategyRecord& opponent) {
    World w;
    w.MeetingLength = 64;
    w.Rng.Seed32(2026);
    ScriptedUi ui;
    std::string moves;
    if (!PlayMeeting(w, ui, s, opponent)) moves = "!" + (ui.Messages().empty() ? "" : ui.Messages().back()) + ":";
    for (int k = 1; k <= w.MeetingLength; ++k) moves += rules::Letter(w.History.At(k, 1)) + "/";
    return moves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const EditorFamily& family = *FindEditorFamily(in.ConsumeIntegralInRange<int>(1, kLastFamilyCode));
    World w;
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: break;
        case 1:
            w.StrategyTable = {Record("tit for tat", 2, "CCDCD"), Record("per_CD", 1, "CD"),
                               Record("grad_C1_2_1", 5, "C1_2_1"),
                               Record("s", 10,
                                      "gentille#0##0##0#m\xE9"
                                      "chant##")};
            break;
        default:
            for (int i = 0; i < kStrategyCapacity; ++i)
                w.StrategyTable.push_back(Record("p" + std::to_string(i), 1, "C"));
            break;
    }
    ScriptedUi ui;
    for (int i = 0; i < 4; ++i) ui.answers.push_back(in.ConsumeBool());

    EditorInput input;
    for (std::size_t i = 0; i < family.boxes.size(); ++i)
        input.boxes.push_back(OneLine(in.ConsumeRandomLengthString(40)));
    input.name = OneLine(in.ConsumeRandomLengthString(40));
    input.comment = in.ConsumeRandomLengthString(200);

    const std::vector<StrategyRecord> before = w.StrategyTable;
    const DefineResult result = DefineStrategy(w, ui, family, input);

    using fuzz::Check;
    using fuzz::Shown;
    std::string what = "family " + std::to_string(family.code) + ", boxes";
    for (const auto& box : input.boxes) what += " " + Shown(box);
    what += ", name " + Shown(input.name);

    Check(w.StrategyCount() <= kStrategyCapacity, what + ": the table holds more than 200 strategies");
    if (result.outcome != DefineOutcome::Stored) {
        Check(SameRecords(w.StrategyTable, before), what + ": refused or declined, yet the table changed");
        return 0;
    }
    const StrategyRecord& stored = result.record;
    bool found = false;
    for (const auto& r : w.StrategyTable) found = found || (r.Name == stored.Name && r.Definition == stored.Definition);
    Check(found, what + ": stored, yet not in the table");
    Check(stored.Family == family.code, what + ": stored under family " + std::to_string(stored.Family));

    // Modify, then OK without a change.
    const EditorInput again = EditorInputOf(stored);
    const EditorCheck check = CheckEditor(family, again);
    std::string boxes;
    for (const auto& box : again.boxes) boxes += " " + Shown(box);
    Check(!check.error, what + ": stored as " + Shown(stored.Definition) + ", whose boxes" + boxes +
                            " are refused: " + (check.messages.empty() ? "" : Shown(check.messages.front())));
    if (family.code == kMutant) {
        const double third = NumberOf(ThirdDuration(stored.Definition));
        if (third != ToInt16Rounded(third)) return 0;
    }
    const StrategyRecord opponents[] = {Record("o1", 1, "CDDCCDDD"), Record("o2", 1, "R"), Record("o3", 5, "D1_2_1"),
                                        Record("o4", 2, "CCDCD")};
    for (const StrategyRecord& opponent : opponents)
        Check(MovesAgainst(check.record, opponent) == MovesAgainst(stored, opponent),
              what + ": stored as " + Shown(stored.Definition) + ", whose boxes" + boxes + " build " +
                  Shown(check.record.Definition) + ", which plays differently against " + Shown(opponent.Definition));
    Check(check.record.Name == stored.Name,
          what + ": stored as " + Shown(stored.Name) + ", modified as " + Shown(check.record.Name));
    return 0;
}
