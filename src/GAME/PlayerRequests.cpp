// The player's requests: the quick save and load, and the load screen over the title or the game.
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "GAME/QVGame.h"
#include "GAME/SaveData.h"
#include "GAME/SaveGame.h"
#include "GAME/SaveScreens.h"
#include "GAME/Thumbnail.h"

namespace qv {

bool QVGame::CanTake(PlayerRequest request) const {
  if (scenes.sceneNumber == 1) {
    return request == PlayerRequest::QuickLoad || request == PlayerRequest::LoadScreen;
  }
  if (scenes.sceneNumber != 2 || screenState.skipMode != 0) return false;
  if (request == PlayerRequest::Backlog && reading.backlog.empty()) return false;
  switch (script->GetStatus()) {
    case ScriptStatus::PageWait:
    case ScriptStatus::MessageWait: return true;
    case ScriptStatus::Choice: return !script->Group4().HasTimer();
    default: return false;
  }
}

void QVGame::QuickSave() {
  const RgbaImage picture = CaptureThumbnail();
  if (!SaveGameAs(*script, kQuickSaveName)) {
    TellCannotSave();
    return;
  }
  (void)WriteThumbnail(kQuickSaveName, picture);  // a save without one still lists and loads
}

void QVGame::QuickLoad() {
  if (!LoadGameFrom(*script, kQuickSaveName)) {
    TellCannotLoad();
    return;
  }
  RestoreAfterLoad(*script);
}

void QVGame::OpenLoadScreen() {
  if (scenes.sceneNumber == 2) {
    script->Group3().HideWindow();
    loadReturn = LoadScreenReturn::Game;
  } else {
    loadReturn = LoadScreenReturn::Title;
  }
  EnterLoadScreen();
  scenes.sceneNumber = 4;
}

}  // namespace qv
