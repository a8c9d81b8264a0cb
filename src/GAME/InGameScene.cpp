// The in-game scene: the interpreter runs until it waits, then the player's input turns
// fast-forward on or off, opens the system menu or makes a quick save, a quick load or opens the
// load screen.
#include "GAME/InGameScene.h"

#include <string>

#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/PassedOver.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/History.h"
#include "GAME/QVGame.h"
#include "GAME/Thumbnail.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/Warning.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

namespace {
constexpr uint32_t kCommandsPerPump = 4096;
}  // namespace

bool InGameScene::BeginScript(QVGame& game, int32_t scriptNumber, int32_t scene) {
  if (!LoadResource("Script", ScriptFileName(scriptNumber))) return false;
  CompileLoadedScript(game, scriptNumber, scene);
  return true;
}

void InGameScene::CompileLoadedScript(QVGame& game, int32_t scriptNumber, int32_t scene) {
  game.script->LoadScript(*resources.loadBuffer);
  game.script->Group4().SetScriptNumber(scriptNumber);
  if (scene >= 0) game.script->Text().JumpToScene(scene);
}

bool InGameScene::StartAt(QVGame& game, int32_t scriptNumber, int32_t scene) {
  if (!BeginScript(game, scriptNumber, scene)) return false;
  for (int slot = 0; slot < QVSprite::kSlots; ++slot) ClearSprite(slot);
  VariableStore().ClearGame();
  reading.backlog.clear();
  history.Clear();
  scenes.sceneNumber = Scene::InGame;
  return true;
}

std::string InGameScene::ReloadRefusal(int32_t number) {
  const std::string file = std::string("Script/") + ScriptFileName(number).CStr();
  if (!LoadResource("Script", ScriptFileName(number))) return "cannot read " + file;
  QVText edited;
  edited.Compile(*resources.loadBuffer);
  edited.Fetch();
  // Its first record the end: the scene would end at once and the game fall back to the title.
  if (edited.GetGroup() == 0 && edited.GetCode() == 0) return file + " holds no commands";
  return "";
}

void InGameScene::ReloadScript(QVGame& game) {
  QVScript& script = *game.script;
  const int32_t number = script.Group4().scriptNumber;
  const int32_t scene = script.Group4().sceneNumber;
  if (const std::string why = ReloadRefusal(number); !why.empty()) {
    WarnWithNote("Shift+F5: " + why + "; the game goes on where it was");
    return;
  }
  // The points recorded hold places in the script as it was before the author's edit.
  history.Clear();
  // The message window and a choice on screen go; the scene's commands draw anew.
  script.Group3().HideWindow();
  script.Group3().Reset();
  script.Group4().Reset();
  CompileLoadedScript(game, number, scene);
  if (settings.devMode != 0) ReturnToPage(game, number, scene);
  ShowComposition();
  PresentScreen();
}

void InGameScene::ReturnToPage(QVGame& game, int32_t number, int32_t scene) {
  const std::string name = ScriptFileName(number).CStr();
  const std::string digits = name.substr(0, name.find('.'));
  if (!game.script->Text().DefinesScene(scene)) {
    TellPassedOver(name, 1, 0,
                   "scene " + std::to_string(scene) + " is no longer in Script/" + name +
                       "; the script starts from its top");
    pages_.scene = -1;
    pages_.seek = 0;
    return;
  }
  const int32_t page = pages_.scene == scene ? pages_.page : 0;
  Trace("reload", {{"script", digits}, {"scene", scene}, {"page", page}});
  // The pages before it are run through at once, as fast-forward does.
  if (page > 0) {
    pages_.seek = page;
    pages_.page = -1;
    pages_.skipBefore = screenState.skipMode;
    screenState.skipMode = 1;
  } else {
    pages_.scene = -1;
    pages_.seek = 0;
  }
}

void InGameScene::CountPage(QVGame& game, ScriptStatus status) {
  if (pages_.seek > 0 && (status == ScriptStatus::Choice || status == ScriptStatus::End)) {
    pages_.seek = 0;
    screenState.skipMode = pages_.skipBefore;
  }
  const uint32_t stops = game.script->Group3().StopCount();
  if (stops == pages_.stopsSeen) return;
  pages_.stopsSeen = stops;
  const int32_t scene = game.script->Group4().sceneNumber;
  if (scene != pages_.scene) {
    pages_.scene = scene;
    pages_.page = 0;
  } else {
    ++pages_.page;
  }
  if (pages_.seek > 0 && pages_.page >= pages_.seek) {
    pages_.seek = 0;
    screenState.skipMode = pages_.skipBefore;
  }
}

ScriptStatus InGameScene::StepScript(QVGame& game) {
  QVScript& script = *game.script;
  switch (script.GetStatus()) {
    case ScriptStatus::Run:
      // A script that loops without waiting would keep the window from its messages for good:
      // every so many commands one is dispatched, so the player can still close it.
      for (uint32_t commands = 1;; ++commands) {
        script.Dispatch();
        if (timing.quitRequested != 0) return ScriptStatus::Run;
        if (script.GetStatus() != ScriptStatus::Run) break;
        if (commands % kCommandsPerPump == 0 && !PumpOneMessage()) return ScriptStatus::Run;
      }
      break;
    case ScriptStatus::WaitClick:
      if (TakeClickOrKey()) script.SetStatus(ScriptStatus::Run);
      break;
    case ScriptStatus::PageWait: {
      const int32_t shownTo = script.Group3().TextPosition();
      script.Group3().PageWaitTick(script.Text());
      // The page went on to its next wait, a point of its own.
      if (script.Group3().TextPosition() != shownTo) history.LeavePoint();
      break;
    }
    case ScriptStatus::MessageWait: script.Group3().MessageWaitTick(script.Text()); break;
    case ScriptStatus::Choice:
      script.Group4().ChoiceTick(script.Text());
      if (script.GetStatus() == ScriptStatus::Run) {
        script.Group3().HideWindow();
        script.Group3().Reset();
      }
      break;
    case ScriptStatus::End: break;
  }
  if (settings.devMode != 0) CountPage(game, script.GetStatus());
  return script.GetStatus();
}

void InGameScene::NotePoint(QVGame& game, ScriptStatus status) {
  const bool page = status == ScriptStatus::PageWait || status == ScriptStatus::MessageWait;
  const bool choice = status == ScriptStatus::Choice;
  if (!page && !choice) {
    history.LeavePoint();
  } else if (!history.AtPoint()) {
    history.Record(*game.script, choice);
  }
}

bool InGameScene::BacklogWanted(QVGame& game, ScriptStatus status) {
  const bool waiting = status == ScriptStatus::PageWait || status == ScriptStatus::MessageWait ||
                       status == ScriptStatus::WaitClick ||
                       (status == ScriptStatus::Choice && !game.script->Group4().HasTimer());
  if (!waiting || screenState.skipMode != 0 || reading.backlog.empty()) return false;
  // Up moves the highlight of a choice instead.
  return TakeWheelUp() || TakePageUp() || TakeRequest(PlayerRequest::Backlog) ||
         (status != ScriptStatus::Choice && TakeKeyPress(kInputUp));
}

void InGameScene::Hide() {
  ShowComposition();
  PresentScreen();
  hidden_ = true;
  Trace("hide", {{"on", 1}});
}

bool InGameScene::HiddenTick(QVGame& game) {
  if (!hidden_) return false;
  PollInput();
  const bool back = TakeLeftClick() || TakeRightClick() || TakeWheelUp() || TakeWheelDown() ||
                    TakePageUp() || TakePageDown() || input.keyPresses != 0 ||
                    input.requestLatch != PlayerRequest::None;
  if (back) {
    hidden_ = false;
    game.CloseSystemMenu();  // the window, its text and the choice drawn again as after the menu
    Trace("hide", {{"on", 0}});
  }
  ClearLatches();
  (void)WaitFrame(16);
  return true;
}

void InGameScene::Tick(QVGame& game) {
  QVScript& script = *game.script;
  if (HiddenTick(game)) return;
  if (reloadRequested_) {
    reloadRequested_ = false;
    ReloadScript(game);
  }
  PollInput();
  const ScriptStatus status = StepScript(game);
  NotePoint(game, status);
  if (timing.quitRequested != 0 || status == ScriptStatus::Run)
    return;  // the script goes on next tick
  if (BacklogWanted(game, status)) {
    game.OpenBacklog();
    ClearLatches();
    return;
  }
  // No menu while waiting for a click or during a timed choice.
  if (status == ScriptStatus::WaitClick ||
      (status == ScriptStatus::Choice && script.Group4().HasTimer())) {
    ClearLatches();
    (void)WaitFrame(16);
    return;
  }
  if (status == ScriptStatus::End) {
    game.ShowTitle();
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
  } else if (TakeRightClick() || TakeKeyPress(kInputEsc)) {
    // A press, not the held key: Esc that closed the backlog or a menu opens nothing more.
    script.Group3().SetAutoMode(0);
    game.thumbnail = CaptureThumbnail();  // what a save from the menu shows
    script.Group3().HideWindow();
    game.OpenSystemMenu();
    scenes.sceneNumber = Scene::SystemMenu;
    ClearLatches();
    return;
  } else if (TakeRequest(PlayerRequest::QuickSave)) {
    game.QuickSave();
  } else if (TakeRequest(PlayerRequest::QuickLoad)) {
    game.QuickLoad();
  } else if (TakeRequest(PlayerRequest::LoadScreen)) {
    game.OpenLoadScreen();
  } else if (TakeRequest(PlayerRequest::AutoAdvance)) {
    script.Group3().SetAutoMode(reading.autoMode != 0 ? 0 : 1);
  } else if (TakeRequest(PlayerRequest::SceneSkip)) {
    game.StartSceneSkip();
  } else if (TakeRequest(PlayerRequest::BackPage)) {
    if (game.CanTake(PlayerRequest::BackPage)) game.BackOnePage();
  } else if (TakeRequest(PlayerRequest::BackChoice)) {
    if (game.CanTake(PlayerRequest::BackChoice)) game.BackToChoice();
  } else if (TakeRequest(PlayerRequest::Hide)) {
    Hide();
  }
  // A left click or Enter that no wait took still ends auto-advance.
  if (reading.autoMode != 0 && (TakeLeftClick() || TakeKeyPress(kInputEnter))) {
    script.Group3().SetAutoMode(0);
  }
  ClearLatches();
  (void)WaitFrame(16);
}

}  // namespace qv
