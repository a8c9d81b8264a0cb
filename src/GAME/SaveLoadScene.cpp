// The save and load screens (scenes 3 and 4).
#include "GAME/QVGame.h"

namespace qv {

void QVGame::SaveScreenTick() {}

void QVGame::LoadScreenTick() {}

}  // namespace qv
