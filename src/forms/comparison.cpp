#include "forms/comparison.h"

#include "dynamics/dynamics.h"
#include "forms/dynamics_setting.h"
#include "forms/noise_setting.h"

namespace duello {

namespace {

std::string Number(long long v) { return std::to_string(v); }

}  // namespace

std::string RunCaption(const RunDef& def) {
    const PayoffMatrix& p = def.payoff;
    std::string caption = "payoffs " + Number(p.R) + ", " + Number(p.S) + ", " + Number(p.T) + ", " + Number(p.P) +
                          "; length " + Number(def.meetingLength) + "; noise " + NoiseLevelText(def.start.noise) +
                          "; seed " + Number(def.start.seed) + "; skip " + Number(static_cast<long long>(def.start.skip)) +
                          "; " + DynamicsCaption(def.dynamics);
    if (def.continuation < 1)
        caption += "; meetings end with probability " + NoiseLevelText(1 - def.continuation);
    return caption;
}

bool KeepComparison(World& w) {
    if (!w.ResultsValid || w.Run.Count() == 0) return false;
    w.Comparison.kept = true;
    w.Comparison.run = w.Run;
    w.Comparison.colours = w.CurveColours;
    w.Comparison.caption = RunCaption(w.Run.def);
    return true;
}

void ClearComparison(World& w) { w.Comparison = KeptComparison{}; }

std::string KeptFinalCell(const World& w, int row) {
    if (!w.Comparison.kept) return {};
    const RunResults& kept = w.Comparison.run;
    if (row == 0) return "Kept run, final";
    const int last = kept.trajectory.GenerationCount() - 1;
    if (row < 1 || row > kept.Count() || last < 0) return {};
    return kept.Name(row - 1) + ": " + std::to_string(kept.trajectory.PopulationHistory(row - 1, last));
}

}  // namespace duello
