// The short notes that confirm on the window what the player just did, in the player's words.
#pragma once

#include <cstdint>

namespace qv {

enum class PlayerNotice : uint8_t {
  QuickSaved,
  QuickLoaded,
  QuickLoadFailed,
  ScreenshotSaved,
  ScreenshotFailed,
  VoiceReplayed,
};

// Shows the note over the window's picture for about a second and a half (never in the game's
// picture, so no screenshot or thumbnail keeps it); headless runs trace it.
void ShowPlayerNotice(PlayerNotice notice);

}  // namespace qv
