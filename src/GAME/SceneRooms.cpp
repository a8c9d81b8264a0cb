// The game object's scenes: their states built with it, the tick that dispatches on the current
// scene, and the game's operations that hand over to a scene.
#include "GAME/SceneRooms.h"

#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "GAME/QVGame.h"
#include "PLATFORM/Trace.h"

namespace qv {

// Holds the click map, the script and the scenes' states for the life of the game object, and
// gives each tick to the scene named by scenes.sceneNumber. A scene hands over by changing that
// number, so the next one first runs on the following tick. The other methods pass their call on
// to a scene, mostly to its state in rooms_.
QVGame::QVGame()
    : clickMap(std::make_unique<QVClickableMap>()),
      script(std::make_unique<QVScript>()),
      rooms_(std::make_unique<SceneRooms>()) {}

// Defaulted here, where the types the unique_ptr members delete are complete.
QVGame::~QVGame() = default;

void QVGame::Tick() {
  const Scene before = scenes.sceneNumber;
  SceneRooms& r = *rooms_;
  switch (scenes.sceneNumber) {
    case Scene::Intro: r.title.PlayIntro(*this); break;
    case Scene::TitleMenu: r.title.Tick(*this); break;
    case Scene::InGame: r.inGame.Tick(*this); break;
    case Scene::SaveScreen: r.slotScreens.Tick(*this, false); break;
    case Scene::LoadScreen: r.slotScreens.Tick(*this, true); break;
    case Scene::SystemMenu: r.systemMenu.Tick(*this); break;
    case Scene::SystemMenuHidden: SystemMenuScene::HiddenTick(*this); break;
    case Scene::Backlog: r.backlog.Tick(*this); break;
    case Scene::None:
    default: break;  // unknown numbers do nothing as well
  }
  // Only the net change of a tick is traced: choosing the save row in the system menu gives 6 to
  // 3.
  if (scenes.sceneNumber != before) {
    Trace("scene", {{"from", static_cast<int32_t>(before)},
                    {"to", static_cast<int32_t>(scenes.sceneNumber)}});
  }
}

void QVGame::ShowTitle() { TitleScene::Show(*this); }

void QVGame::RebuildTitle() { rooms_->title.Rebuild(*this); }

bool QVGame::StartAt(int32_t scriptNumber, int32_t scene) {
  return InGameScene::StartAt(*this, scriptNumber, scene);
}

void QVGame::RequestReload() { rooms_->inGame.RequestReload(); }

void QVGame::OpenBacklog() { rooms_->backlog.Open(*this); }

void QVGame::OpenSystemMenu() { SystemMenuScene::Open(*this); }

void QVGame::CloseSystemMenu() { SystemMenuScene::Close(*this); }

void QVGame::EnterSaveScreen() { rooms_->slotScreens.Enter(*this, false); }

void QVGame::EnterLoadScreen(LoadScreenReturn back) {
  // Set apart because Enter takes no return target.
  rooms_->slotScreens.loadReturn = back;
  rooms_->slotScreens.Enter(*this, true);
}

// Both screens share this page, so the load screen goes back to it too.
void QVGame::ResetSavePage() { rooms_->slotScreens.page = 0; }

}  // namespace qv
