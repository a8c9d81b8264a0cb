// The reset of every program-wide state between tests.
#pragma once

namespace qvtest {

// Puts input, settings, timing, display, resources, screen, choice, scene and hover state back
// to their start-up values (the load buffer and the joypad are destroyed).
void ResetProgramState();

}  // namespace qvtest
