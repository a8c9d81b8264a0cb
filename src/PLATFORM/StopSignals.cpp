// The stop signals' handler and the flag it sets.
#include "PLATFORM/StopSignals.h"

#include <csignal>

namespace qv {

namespace {

volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t signalsSeen = 0;

extern "C" void OnStopSignal(int signal) {
  if (signalsSeen != 0) {
    // The player was already asked to stop: end it now, as the signal's default would.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  signalsSeen = 1;
  pendingSignal = signal;
}

}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
#if defined(SIGHUP)
  std::signal(SIGHUP, OnStopSignal);
#endif
}

int TakeStopSignal() {
  const int signal = pendingSignal;
  if (signal != 0) pendingSignal = 0;
  return signal;
}

bool StopSignalPending() { return pendingSignal != 0; }

}  // namespace qv
