// The reset of every program-wide state, through each state's own Reset.
#include "support/ProgramState.h"

#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/ScreenState.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/History.h"
#include "GAME/QVGame.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"
#include "RUNTIME/SettingsFlags.h"

namespace qvtest {

// Resets the global objects in place, so a test does not start from what an earlier one left in
// them. A state without a line here keeps its values from one test to the next.
void ResetProgramState() {
  qv::input.Reset();
  qv::settings.Reset();
  qv::timing.Reset();
  qv::display.Reset();
  qv::resources.Reset();
  qv::screenState.Reset();
  qv::choiceHover.Reset();
  qv::scenes.Reset();
  qv::reading.Reset();
  qv::history.Clear();
}

}  // namespace qvtest
