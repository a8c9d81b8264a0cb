// The in-game scene (scene 2): the interpreter runs until it waits, then the player's input
// turns fast-forward on or off, opens the system menu or makes a quick save, a quick load or opens
// the load screen.
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/QVGame.h"
#include "GAME/Thumbnail.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {
constexpr uint32_t kCommandsPerPump = 4096;
}  // namespace

bool QVGame::BeginScript(int32_t scriptNumber, int32_t scene) {
  if (!LoadResource("Script", ScriptFileName(scriptNumber))) return false;
  CompileLoadedScript(scriptNumber, scene);
  return true;
}

void QVGame::CompileLoadedScript(int32_t scriptNumber, int32_t scene) {
  script->LoadScript(*resources.loadBuffer);
  script->Group4().SetScriptNumber(scriptNumber);
  if (scene >= 0) script->Text().JumpToScene(scene);
}

bool QVGame::StartAt(int32_t scriptNumber, int32_t scene) {
  if (!BeginScript(scriptNumber, scene)) return false;
  for (int slot = 0; slot < QVSprite::kSlots; ++slot) ClearSprite(slot);
  VariableStore().ClearGame();
  reading.backlog.clear();
  scenes.sceneNumber = 2;
  return true;
}

void QVGame::ReloadScript() {
  const int32_t number = script->Group4().scriptNumber;
  const int32_t scene = script->Group4().sceneNumber;
  if (!LoadResource("Script", ScriptFileName(number))) return;
  // The message window and a choice on screen go; the scene's commands draw anew.
  script->Group3().HideWindow();
  script->Group3().Reset();
  script->Group4().Reset();
  CompileLoadedScript(number, scene);
  ShowComposition();
  PresentScreen();
}

ScriptStatus QVGame::StepScript() {
  switch (script->GetStatus()) {
    case ScriptStatus::Run:
      // A script that loops without waiting would keep the window from its messages for good:
      // every so many commands one is dispatched, so the player can still close it.
      for (uint32_t commands = 1;; ++commands) {
        script->Dispatch();
        if (timing.quitRequested != 0) return ScriptStatus::Run;
        if (script->GetStatus() != ScriptStatus::Run) break;
        if (commands % kCommandsPerPump == 0 && !PumpOneMessage()) return ScriptStatus::Run;
      }
      break;
    case ScriptStatus::WaitClick:
      if (TakeClickOrKey()) script->SetStatus(ScriptStatus::Run);
      break;
    case ScriptStatus::PageWait: script->Group3().PageWaitTick(script->Text()); break;
    case ScriptStatus::MessageWait: script->Group3().MessageWaitTick(script->Text()); break;
    case ScriptStatus::Choice:
      script->Group4().ChoiceTick(script->Text());
      if (script->GetStatus() == ScriptStatus::Run) {
        script->Group3().HideWindow();
        script->Group3().Reset();
      }
      break;
    case ScriptStatus::End: break;
  }
  return script->GetStatus();
}

bool QVGame::BacklogWanted(ScriptStatus status) {
  const bool waiting = status == ScriptStatus::PageWait || status == ScriptStatus::MessageWait ||
                       status == ScriptStatus::WaitClick ||
                       (status == ScriptStatus::Choice && !script->Group4().HasTimer());
  if (!waiting || screenState.skipMode != 0 || reading.backlog.empty()) return false;
  // Up moves the highlight of a choice instead.
  return TakeWheelUp() || TakePageUp() || TakeRequest(PlayerRequest::Backlog) ||
         (status != ScriptStatus::Choice && TakeKeyPress(kInputUp));
}

void QVGame::GameTick() {
  if (reloadRequested_) {
    reloadRequested_ = false;
    ReloadScript();
  }
  PollInput();
  const ScriptStatus status = StepScript();
  if (timing.quitRequested != 0 || status == ScriptStatus::Run)
    return;  // the script goes on next tick
  if (BacklogWanted(status)) {
    OpenBacklog();
    ClearLatches();
    return;
  }
  // No menu while waiting for a click or during a timed choice.
  if (status == ScriptStatus::WaitClick ||
      (status == ScriptStatus::Choice && script->Group4().HasTimer())) {
    ClearLatches();
    (void)WaitFrame(16);
    return;
  }
  if (status == ScriptStatus::End) {
    ShowTitle();
    return;
  }
  PollInput();
  if (screenState.skipMode == 1) {
    if (TakeLeftClick() || (input.inputBits & kInputEnter) != 0) {
      SetSkipMode(0);
    } else if ((input.inputBits & kInputCtrl) != 0) {
      EndSceneSkip();  // Ctrl's fast-forward skips everything
    }
  } else if ((input.inputBits & kInputCtrl) != 0) {
    SetSkipMode(1);
  } else if (TakeRightClick() || (input.inputBits & kInputEsc) != 0) {
    script->Group3().SetAutoMode(0);
    thumbnail = CaptureThumbnail();  // what a save from the menu shows
    script->Group3().HideWindow();
    OpenSystemMenu();
    scenes.sceneNumber = 6;
    ClearLatches();
    return;
  } else if (TakeRequest(PlayerRequest::QuickSave)) {
    QuickSave();
  } else if (TakeRequest(PlayerRequest::QuickLoad)) {
    QuickLoad();
  } else if (TakeRequest(PlayerRequest::LoadScreen)) {
    OpenLoadScreen();
  } else if (TakeRequest(PlayerRequest::AutoAdvance)) {
    script->Group3().SetAutoMode(reading.autoMode != 0 ? 0 : 1);
  } else if (TakeRequest(PlayerRequest::SceneSkip)) {
    StartSceneSkip();
  }
  // A left click or Enter that no wait took still ends auto-advance.
  if (reading.autoMode != 0 && (TakeLeftClick() || TakeKeyPress(kInputEnter))) {
    script->Group3().SetAutoMode(0);
  }
  ClearLatches();
  (void)WaitFrame(16);
}

}  // namespace qv
