// A sweep in one process: duello-cli (duello-cli-mpi shares it over the ranks of an MPI job).
#include "cli/sweep_run.h"

namespace duello::cli {

bool BuiltWithMpi() { return false; }

SweepProcess CurrentProcess() { return {}; }

int AbortProcesses(const SweepProcess&, int code) { return code; }

SweepOutcome RunSweepProcesses(const SweepPlan& plan, int jobs, SweepControl& control, const SweepSink& sink,
                               const std::function<void(int64_t, int64_t)>& progress, const SweepProcess&) {
    return RunSweep(plan, jobs, control, sink, progress);
}

}  // namespace duello::cli
