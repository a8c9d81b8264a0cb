// Frame timing and the message pump.
#include "RUNTIME/FrameTiming.h"

#include "PLATFORM/StopSignals.h"

namespace qv {

// Limits the frame rate while messages keep flowing: WaitFrameUnless loops until the interval
// since lastFrameTime is over, pumping one message per turn. PumpOneMessage passes stop signals
// and host messages to the installed handler, and quitRequested ends both the pump and the waits.
TimingState timing;

void TimingState::Reset() { *this = TimingState(); }

namespace {
uint32_t lastFrameTime = 0;
MessageHandler messageHandler = nullptr;
CloseRequestHandler closeRequestHandler = nullptr;
}  // namespace

void SetMessageHandler(MessageHandler handler) { messageHandler = handler; }

void DispatchMessage(const Message& message) {
  if (messageHandler != nullptr) messageHandler(message);
}

bool DispatchStopSignal() {
  const int signal = TakeStopSignal();
  if (signal == 0) return false;
  Message message;
  message.id = MessageId::EndSession;
  // SIGTERM, number 15, gives 143.
  message.value = 128 + signal;
  DispatchMessage(message);
  return true;
}

void SetCloseRequestHandler(CloseRequestHandler handler) { closeRequestHandler = handler; }

void RequestClose() {
  if (closeRequestHandler != nullptr) closeRequestHandler();
}

// The host clocks already count milliseconds at full resolution.
void BeginTimerResolution() {}
void EndTimerResolution() {}

uint32_t NowMs() { return Host().NowMs(); }

void ResetFrameClock() { lastFrameTime = NowMs(); }

void SetSleepAllowed(uint8_t flag) { timing.sleepAllowed = flag; }

void RequestQuit() { timing.quitRequested = 1; }

bool PumpOneMessage() {
  if (timing.quitRequested != 0) return false;
  // A stop signal goes ahead of the host's messages and uses up this call.
  if (DispatchStopSignal()) return timing.quitRequested == 0;
  Message message;
  if (Host().TakeMessage(message)) DispatchMessage(message);
  return timing.quitRequested == 0;
}

bool WaitFrame(uint32_t ms) { return WaitFrameUnless(ms, nullptr); }

bool WaitFrameUnless(uint32_t ms, bool (*stop)()) {
  while (NowMs() < lastFrameTime + ms) {
    // The clock is behind the mark, as after its 32 bits wrap; the wait starts again from the
    // present time.
    if (NowMs() < lastFrameTime) {
      lastFrameTime = NowMs();
      continue;
    }
    if (!PumpOneMessage()) return timing.quitRequested != 0;
    if (stop != nullptr && stop()) break;
    // The argument is the moment the frame ends, not a duration.
    if (timing.sleepAllowed != 0) Host().WaitMessage(lastFrameTime + ms);
  }
  // The next interval counts from now, not from the planned end, so a late frame is not made up
  // for by shorter ones.
  lastFrameTime = NowMs();
  return timing.quitRequested != 0;
}

}  // namespace qv
