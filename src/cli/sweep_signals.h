// How a running sweep answers the signals that end a program: SIGINT, SIGTERM and SIGHUP stop it
// between runs with the finished runs kept. Where the records' temporary file has a name (a file
// system without unnamed files), every ending signal, and exit(), removes it first.
#pragma once

#include <string>

#include "sim/sweep.h"

namespace duello::cli {

/// Installed for the length of a sweep (one at a time), the previous handlers restored when destroyed.
/// A first SIGINT, SIGTERM or SIGHUP cancels the sweep (control.cancel); a second one removes the
/// temporary and ends the program at once with 128 + its number. With endAtOnce (an MPI job of several
/// ranks, whose launcher kills what is left a second later and whose ranks cannot leave the job's
/// collective calls alone) the first one does so. The other ending signals (SIGQUIT, SIGABRT, SIGSEGV,
/// ...) remove the temporary and then take their previous course. SIGXFSZ is ignored meanwhile, so
/// that a file-size limit is a failed write the sweep reports rather than the end of the program.
class SweepSignals {
public:
    SweepSignals(SweepControl& control, bool endAtOnce);
    ~SweepSignals();
    SweepSignals(const SweepSignals&) = delete;
    SweepSignals& operator=(const SweepSignals&) = delete;

    /// The temporary file to remove, until Forget (its name is copied).
    void Keep(const std::string& temporary);
    void Forget();
    /// The first stopping signal received (SIGINT, SIGTERM or SIGHUP); 0 when none came.
    int Received() const;

private:
    std::string temporary_;
};

/// Removes the temporary file kept by the running sweep, if any. Async-signal-safe: for handlers of
/// ends the sweep cannot see coming (MPI's error handler).
void RemoveSweepTemporary();

}  // namespace duello::cli
