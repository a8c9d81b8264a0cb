// The player's requests: the quick save and load, and the load screen over the title or the game.
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "GAME/History.h"
#include "GAME/PlayerNotices.h"
#include "GAME/QVGame.h"
#include "GAME/SaveData.h"
#include "GAME/SaveGame.h"
#include "GAME/SaveScreens.h"
#include "GAME/Thumbnail.h"

namespace qv {

// Judges by scene first, then fast-forward, then what the request itself needs, and last the
// script's status. The title takes two requests whatever the script's status.
bool QVGame::CanTake(PlayerRequest request) const {
  if (scenes.sceneNumber == Scene::TitleMenu) {
    return request == PlayerRequest::QuickLoad || request == PlayerRequest::LoadScreen;
  }
  if (scenes.sceneNumber != Scene::InGame || screenState.skipMode != 0) return false;
  if (request == PlayerRequest::Backlog && reading.backlog.empty()) return false;
  // Going back starts from a recorded wait.
  if (request == PlayerRequest::BackPage && (!history.AtPoint() || history.PreviousPage() < 0))
    return false;
  // A negative index means no earlier choice is recorded; GoBack would refuse it too.
  if (request == PlayerRequest::BackChoice && (!history.AtPoint() || history.PreviousChoice() < 0))
    return false;
  switch (script->GetStatus()) {
    case ScriptStatus::PageWait:
    case ScriptStatus::MessageWait: return true;
    // A timed choice refuses, just as InGameScene::Tick opens no menu during one.
    case ScriptStatus::Choice: return !script->Group4().HasTimer();
    default: return false;
  }
}

void QVGame::QuickSave() {
  // Captured before the save but written only after it succeeds, so a failed save returns without
  // writing a thumbnail.
  const RgbaImage picture = CaptureThumbnail();
  if (!SaveGameAs(*script, kQuickSaveName)) {
    TellCannotSave();
    return;
  }
  (void)WriteThumbnail(kQuickSaveName, picture);  // a save without one still lists and loads
  ShowPlayerNotice(PlayerNotice::QuickSaved);
}

void QVGame::QuickLoad() {
  // On failure this returns before RestoreAfterLoad, so the scene is not rebuilt from a load that
  // did not happen.
  if (!LoadGameFrom(*script, kQuickSaveName)) {
    ShowPlayerNotice(PlayerNotice::QuickLoadFailed);
    TellCannotLoad();
    return;
  }
  RestoreAfterLoad(*script);
  ShowPlayerNotice(PlayerNotice::QuickLoaded);
}

void QVGame::OpenLoadScreen() {
  LoadScreenReturn back = LoadScreenReturn::Title;
  // Must be read before the scene number becomes LoadScreen below, as it decides where a right
  // click leads.
  if (scenes.sceneNumber == Scene::InGame) {
    script->Group3().HideWindow();
    back = LoadScreenReturn::Game;
  }
  EnterLoadScreen(back);
  scenes.sceneNumber = Scene::LoadScreen;
}

}  // namespace qv
