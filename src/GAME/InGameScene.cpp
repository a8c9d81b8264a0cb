// The in-game scene (scene 2): the interpreter runs until it waits, then the player's input
// turns fast-forward on or off or opens the system menu.
#include "APP/FrameTiming.h"
#include "APP/Input.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "GAME/QVGame.h"

namespace qv {

ScriptStatus QVGame::StepScript() {
  switch (script->GetStatus()) {
    case ScriptStatus::Run:
      do {
        script->Dispatch();
        if (quitRequested != 0) return ScriptStatus::Run;
      } while (script->GetStatus() == ScriptStatus::Run);
      break;
    case ScriptStatus::WaitClick:
      if (TakeLeftClick()) script->SetStatus(ScriptStatus::Run);
      break;
    case ScriptStatus::PageWait:
      // The message window's PageWaitTick is called here once the text commands land.
      break;
    case ScriptStatus::MessageWait:
      // The message window's MessageWaitTick is called here once the text commands land.
      break;
    case ScriptStatus::Choice:
      // The flow commands' ChoiceTick is called here once they land; when it picks an item the
      // window is hidden and the text commands are reset.
      break;
    case ScriptStatus::End: break;
  }
  return script->GetStatus();
}

void QVGame::GameTick() {
  PollInput();
  const ScriptStatus status = StepScript();
  if (quitRequested != 0 || status == ScriptStatus::Run) return;  // the script goes on next tick
  // A timed choice (the flow commands' HasTimer) also ends the tick here once they land.
  if (status == ScriptStatus::WaitClick) {
    ClearLatches();
    (void)WaitFrame(16);
    return;
  }
  if (status == ScriptStatus::End) {
    // The text and flow commands are reset here once they land.
    SetSkipMode(0);
    StopSe();
    ShowTitle();
    return;
  }
  PollInput();
  if (skipMode == 1) {
    if (TakeLeftClick() || (inputBits & kInputEnter) != 0) SetSkipMode(0);
  } else if ((inputBits & kInputCtrl) != 0) {
    SetSkipMode(1);
  } else if (TakeRightClick() || (inputBits & kInputEsc) != 0) {
    script->Group3().HideWindow();
    OpenSystemMenu();
    sceneNumber = 6;
    ClearLatches();
    return;
  }
  ClearLatches();
  (void)WaitFrame(16);
}

}  // namespace qv
