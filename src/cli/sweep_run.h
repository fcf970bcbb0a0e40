// How a sweep runs: on the threads of one process (sweep_run.cpp, duello-cli), or shared over the
// ranks of an MPI job (sweep_run_mpi.cpp, duello-cli-mpi started by mpirun or srun), rank 0
// receiving every record in order.
#pragma once

#include <functional>

#include "sim/sweep.h"

namespace duello::cli {

/// This process within its job: rank 0 of 1 unless started as part of an MPI job.
struct SweepProcess {
    int rank = 0;
    int size = 1;
};

/// True in duello-cli-mpi.
bool BuiltWithMpi();

/// The rank and size of this process; starts MPI the first time when the process was started by an
/// MPI launcher (mpirun, srun).
SweepProcess CurrentProcess();

/// Ends every rank of the job with code when this is an MPI job (rank 0 found a fault the others
/// cannot see); otherwise just returns code.
int AbortProcesses(const SweepProcess& process, int code);

/// Runs the plan: in one process, RunSweep on jobs threads; in an MPI job, each rank runs its share
/// on its jobs threads, formats each record (sink.text) there, and rank 0 hands every record with its
/// text to sink.take in record order, so that what rank 0 writes is the same bytes as one process
/// writes. Other ranks' sink.take is not called. progress is shown by rank 0 only, with the runs of
/// the whole job.
SweepOutcome RunSweepProcesses(const SweepPlan& plan, int jobs, SweepControl& control, const SweepSink& sink,
                               const std::function<void(int64_t done, int64_t total)>& progress,
                               const SweepProcess& process);

}  // namespace duello::cli
