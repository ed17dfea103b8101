#include "host/common/ending_signals.h"

#include <csignal>

namespace vorn::host {

std::vector<int> ending_signals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM,   SIGUSR1,
                                SIGUSR2, SIGPIPE,   SIGALRM, SIGXCPU,   SIGXFSZ,
                                SIGPROF, SIGVTALRM, SIGIO,   SIGSTKFLT, SIGPWR};
    // The C library keeps the first few real-time signals for itself; SIGRTMIN is the first
    // that programs may use.
    for (int n = SIGRTMIN; n <= SIGRTMAX; ++n)
        signals.push_back(n);
    return signals;
}

}  // namespace vorn::host
