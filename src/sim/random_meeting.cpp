#include "sim/random_meeting.h"

#include <cmath>
#include <set>
#include <string>

#include "families/family_list.h"
#include "model/move_helpers.h"
#include "model/strategy_table.h"
#include "model/text_number.h"

namespace duello {

namespace {

bool StartsWithAL(const std::string& name) { return name.compare(0, 2, "AL") == 0; }

int Floor(double x) { return static_cast<int>(std::floor(x)); }

}  // namespace

void MakeRandomStrategy(World& w, int16_t family, StrategyRecord& record) {
    record.Comment = "This strategie have been define with randomize function";
    record.Population = 100;
    // A family the generator does not draw keeps the record's name, definition and family.
    WithFamily(family, [&]<class F>(F) {
        if constexpr (family_list::kDrawn<F>) {
            record.Definition = F::RandomDefinition(w);
            record.Name = F::kRandomName;
            record.Family = family;
        }
    });
}

bool ComposeRandomMeeting(World& w, Ui& ui) {
    const RandomMeetingSettings& s = w.RandomMeeting;
    int nTable = w.StrategyCount();
    if (s.RandomStrategies) {
        // Drop the random strategies an earlier random meeting left at the end of the table.
        while (nTable > 1 && StartsWithAL(w.StrategyTable[static_cast<std::size_t>(nTable - 1)].Name)) --nTable;
        if (nTable == 1 && StartsWithAL(w.StrategyTable[0].Name)) nTable = 0;
        w.StrategyTable.resize(static_cast<std::size_t>(nTable));
    }
    if (nTable <= 2 && !s.RandomStrategies) {
        ui.Message("You need more than two strategies to use this function!");
        return false;
    }

    // Draws that could never succeed are refused before any draw.
    const int m = (nTable > s.MaxStrategies || s.RandomStrategies) ? s.MaxStrategies : nTable;
    if (m < s.MinStrategies || m < 1) {
        ui.Message(
            "A random meeting needs at least " + std::to_string(s.MinStrategies) + " strategies, but only " +
            std::to_string(std::max(m, 0)) + " can be drawn: " +
            (s.RandomStrategies ? "raise the maximum of strategies." : "define more strategies or lower the minimum."));
        return false;
    }
    int distinct = m;
    if (!s.RandomStrategies) {
        std::set<std::string> names;
        for (int i = 0; i < nTable; ++i) names.insert(w.StrategyTable[static_cast<std::size_t>(i)].Name);
        distinct = static_cast<int>(names.size());
        if (distinct < s.MinStrategies) {
            ui.Message("A random meeting takes strategies with different names, and the table holds only " +
                       std::to_string(distinct) + " different names for a minimum of " +
                       std::to_string(s.MinStrategies) + " strategies.");
            return false;
        }
    }
    if (s.RandomPopulations) {
        // The redraws give 50 × k for k = 0 .. ceil(max / 50) - 1; one of them must lie within the bounds.
        const int kMax = static_cast<int>(std::ceil(s.MaxPopulation / 50.0)) - 1;
        bool reachable = false;
        for (int k = 0; k <= kMax && !reachable; ++k)
            reachable = 50 * k >= s.MinPopulation && 50 * k <= s.MaxPopulation;
        if (!reachable) {
            ui.Message("Random populations are multiples of 50, and none lies between " +
                       std::to_string(s.MinPopulation) + " and " + std::to_string(s.MaxPopulation) +
                       ": change the population bounds.");
            return false;
        }
    }

    // The number of strategies; n > distinct would make the distinct picks impossible.
    int n = 0;
    do n = Floor(m * w.Rng.Next() + 0.5);
    while (n < s.MinStrategies || n > distinct);
    if (s.RandomStrategies && nTable + n > kStrategyCapacity) {
        ui.Message("The strategy table has room for " + std::to_string(kStrategyCapacity - nTable) +
                   " more strategies, too few for a random meeting of " + std::to_string(n) +
                   " new strategies: delete some strategies first.");
        return false;
    }

    w.Selection.clear();
    for (int k = 1; k <= n; ++k) {
        StrategyRecord work;
        if (!s.RandomStrategies) {
            int i = 0;
            for (;;) {
                do i = Floor((nTable + 1) * w.Rng.Next());
                while (i == 0);
                if (FindByName(w.Selection, w.StrategyTable[static_cast<std::size_t>(i - 1)].Name) < 0) break;
            }
            work = w.StrategyTable[static_cast<std::size_t>(i - 1)];
        } else {
            int f = 0;
            do f = Floor(w.Rng.Next() * kDrawnFamilyCount + 0.5);
            while (f == 0);
            MakeRandomStrategy(w, DrawnFamily(f), work);
            work.Name += NumberText(k);
            AppendStrategy(w, work);
            ++nTable;
        }
        if (s.RandomPopulations) {
            int population = 50 * Floor(w.Rng.Next() * (s.MaxPopulation / 50.0) + 0.5);
            while (population < s.MinPopulation || population > s.MaxPopulation)
                population = 50 * Floor(w.Rng.Next() * (s.MaxPopulation / 50.0));
            work.Population = static_cast<int16_t>(population);
        }
        w.Selection.push_back(work);
    }
    w.ResultsValid = false;
    return true;
}

}  // namespace duello
