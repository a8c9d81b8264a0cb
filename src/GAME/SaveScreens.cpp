// Entering the save and load screens from the system menu.
#include "GAME/QVGame.h"

namespace qv {

// The save screen draws its page here once the save files' screens land.
void QVGame::EnterSaveScreen() {}

// The load screen draws its page here once the save files' screens land.
void QVGame::EnterLoadScreen() {}

}  // namespace qv
