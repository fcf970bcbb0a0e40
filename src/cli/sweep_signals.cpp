#include "cli/sweep_signals.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace duello::cli {

namespace {

// What the handlers read: plain atomics, set before the handlers are installed and cleared after.
std::atomic<SweepControl*> activeSweep{nullptr};
std::atomic<const char*> activeTemporary{nullptr};
std::atomic<int> received{0};
std::atomic<bool> endAtOnce{false};

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Signals whose default ends the program; they remove the temporary, then do what they did before.
constexpr int kEndingSignals[] = {SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM,
                                  SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
struct sigaction previous[NSIG];
bool installed[NSIG];
struct sigaction previousFileSize;

bool IsFault(int signal) { return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL; }

extern "C" void OnStop(int signal) {
    int none = 0;
    const bool first = received.compare_exchange_strong(none, signal);
    SweepControl* control = activeSweep.load();
    if (first && control && !endAtOnce.load()) {
        control->cancel.store(true);
        return;
    }
    RemoveSweepTemporary();
    std::_Exit(128 + signal);
}

extern "C" void OnEnding(int signal, siginfo_t* info, void*) {
    RemoveSweepTemporary();
    ::sigaction(signal, &previous[signal], nullptr);
    // A fault returns to the faulting instruction, which faults again into the previous handler;
    // a signal that was sent is sent again.
    if (!IsFault(signal) || info == nullptr || info->si_code <= 0) ::raise(signal);
}

void Install(int signal, struct sigaction& action) {
    // Still ours from a sweep that was stopped: what it replaced stays the one to restore.
    if (installed[signal]) {
        ::sigaction(signal, &action, nullptr);
        return;
    }
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0) return;
    // A signal ignored by whoever started the program stays ignored.
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;
    if (::sigaction(signal, &action, &previous[signal]) == 0) installed[signal] = true;
}

}  // namespace

void RemoveSweepTemporary() {
    if (const char* temporary = activeTemporary.exchange(nullptr)) ::unlink(temporary);
}

SweepSignals::SweepSignals(SweepControl& control, bool atOnce) {
    static const bool atExit = std::atexit(RemoveSweepTemporary) == 0;
    (void)atExit;
    received.store(0);
    endAtOnce.store(atOnce);
    activeSweep.store(&control);

    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    for (int s : kStopSignals) sigaddset(&stop.sa_mask, s);
    for (int s : kStopSignals) Install(s, stop);

    struct sigaction ending {};
    ending.sa_sigaction = OnEnding;
    ending.sa_flags = SA_SIGINFO;
    sigemptyset(&ending.sa_mask);
    for (int s : kEndingSignals) Install(s, ending);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previousFileSize);
}

SweepSignals::~SweepSignals() {
    ::sigaction(SIGXFSZ, &previousFileSize, nullptr);
    auto restore = [](int s) {
        if (installed[s]) ::sigaction(s, &previous[s], nullptr);
        installed[s] = false;
    };
    for (int s : kEndingSignals) restore(s);
    // Once a stop was received, a further one still ends the program at once with 128 + its number,
    // however late it comes: the handler stays, with no sweep left to cancel.
    activeSweep.store(nullptr);
    if (received.load() == 0)
        for (int s : kStopSignals) restore(s);
    Forget();
}

void SweepSignals::Keep(const std::string& temporary) {
    activeTemporary.store(nullptr);
    temporary_ = temporary;
    if (!temporary_.empty()) activeTemporary.store(temporary_.c_str());
}

void SweepSignals::Forget() {
    activeTemporary.store(nullptr);
    temporary_.clear();
}

int SweepSignals::Received() const { return received.load(); }

}  // namespace duello::cli
