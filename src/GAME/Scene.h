// The game's scenes by name, with the numbers the tick dispatches on and the trace reports.
#pragma once

#include <cstdint>

namespace qv {

// Values outside these do nothing, as None does. A new scene takes the next number, keeps its
// tick and its state in a file pair of its own under GAME, and gets a member of SceneRooms and a
// case in QVGame::Tick beside it. A tick that polls input ends with ClearLatches() and
// WaitFrame(16), so clicks it did not use are dropped and the game ticks at most about 62 times
// a second.
enum class Scene : int32_t {
  Intro = 0,  // the logo and the title's entrance, inside one tick
  TitleMenu = 1,
  InGame = 2,
  SaveScreen = 3,
  LoadScreen = 4,
  None = 5,  // set by the title's fourth item; nothing handles it
  SystemMenu = 6,
  SystemMenuHidden = 7,  // the picture with the system menu put aside
  Backlog = 8,
};

// The scene state machine's program-wide state.
struct SceneState {
  Scene sceneNumber = Scene::Intro;

  // Back to the start-up value: the intro.
  void Reset();
};
extern SceneState scenes;

// Where a right click on the load screen returns: the system menu it was opened from, or the
// title or the game for the load screen of ロード... .
enum class LoadScreenReturn : uint8_t { SystemMenu, Title, Game };

}  // namespace qv
