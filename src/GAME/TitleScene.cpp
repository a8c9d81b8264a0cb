// The intro and the title menu (scenes 0 and 1).
#include "GAME/QVGame.h"

namespace qv {

void QVGame::PlayIntro() {}

void QVGame::TitleTick() {}

}  // namespace qv
