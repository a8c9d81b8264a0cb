// The current scene with its start-up value.
#include "GAME/Scene.h"

namespace qv {

SceneState scenes;

void SceneState::Reset() { *this = SceneState(); }

}  // namespace qv
