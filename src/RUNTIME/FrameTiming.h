// Frame timing and the message pump: the clock, the frame limiter, the quit flag.
#pragma once

#include <cstdint>

#include "PLATFORM/Platform.h"

namespace qv {

// The program-wide state of the waits.
struct TimingState {
  uint8_t quitRequested = 0;  // 1 once the main window was destroyed on the user's request
  uint8_t sleepAllowed = 0;   // 1 from the game's start-up on: waits sleep until a message

  // Back to the start-up values.
  void Reset();
};
extern TimingState timing;

// The window procedure that PumpOneMessage dispatches to; set by QVApp.
using MessageHandler = void (*)(const Message& message);
void SetMessageHandler(MessageHandler handler);
// Hands one message to the window procedure (DispatchMessage).
void DispatchMessage(const Message& message);
// Hands a stop signal that has arrived to the window procedure as EndSession, with the exit
// code 128 + the signal's number; false when none has.
bool DispatchStopSignal();

// What the quit item of a menu drawn by the game asks for: the close box's question and, when
// confirmed, the close. Set by QVApp; without one a request does nothing.
using CloseRequestHandler = void (*)();
void SetCloseRequestHandler(CloseRequestHandler handler);
void RequestClose();

void BeginTimerResolution();
void EndTimerResolution();
uint32_t NowMs();
void ResetFrameClock();
void SetSleepAllowed(uint8_t flag);
void RequestQuit();
// Dispatches at most one waiting message; false when the program is quitting.
bool PumpOneMessage();
// Waits until ms have passed since the end of the previous WaitFrame, dispatching messages one
// at a time as they come (sleeping in between once sleepAllowed); returns timing.quitRequested.
bool WaitFrame(uint32_t ms);
// The same wait, ended early once stop (looked at after each message; none when null) says so.
bool WaitFrameUnless(uint32_t ms, bool (*stop)());

}  // namespace qv
