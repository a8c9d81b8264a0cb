// Music over time: the loops that step a cross-fade or a fade-out by the clock and that wait for
// the music to reach a time, handling window messages meanwhile.
#pragma once

#include <cstdint>

namespace qv {

// Changes the music to `number` over ms milliseconds through the three phases of CrossFadeBgm.
// Returns false at once, the change unfinished, when the program is quitting.
bool CrossFadeBgmOver(int number, int32_t ms);
// Lowers the music's volume over ms milliseconds, then stops it; false as above. A time of 0 or
// less stops at once.
bool FadeOutBgmOver(int32_t ms);
// Waits, handling one window message per round and sleeping between rounds, until the current
// music has played ms milliseconds (compared as unsigned, so a negative time waits for the music
// to stop) or no music plays; false when the program is quitting.
bool WaitBgmPlayed(int32_t ms);

}  // namespace qv
