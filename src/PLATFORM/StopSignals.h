// Stop signals: SIGINT, SIGTERM and SIGHUP ask the player to close as a confirmed exit does.
//
// The handler only records the signal; the message loop and the pump take it and close the
// window without a question. A second signal before the program has ended ends it at once.
#pragma once

namespace qv {

void InstallStopSignals();
// The signal that arrived and has not been taken yet, then 0 until another one arrives.
int TakeStopSignal();
// Whether one is waiting to be taken: a backend's modal wait (an open menu) ends for it.
bool StopSignalPending();

}  // namespace qv
