// The in-game scene and the system menu (scenes 2 and 6).
#include "GAME/QVGame.h"

namespace qv {

void QVGame::GameTick() {}

void QVGame::SystemMenuTick() {}

void QVGame::OpenSystemMenu() {}

}  // namespace qv
