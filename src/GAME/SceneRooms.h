// The scenes' own states, each in its room, held together for the game object.
#pragma once

#include "GAME/BacklogScene.h"
#include "GAME/InGameScene.h"
#include "GAME/SaveScreens.h"
#include "GAME/SystemMenu.h"
#include "GAME/TitleScene.h"

namespace qv {

struct SceneRooms {
  TitleScene title;  // the intro and the title menu
  InGameScene inGame;
  SlotScreens slotScreens;  // the save and load screens
  SystemMenuScene systemMenu;
  BacklogScene backlog;
};

}  // namespace qv
