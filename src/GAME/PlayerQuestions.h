// The questions the player asks before a step that loses the reader's place, in the player's
// words.
#pragma once

#include <cstdint>

namespace qv {

enum class PlayerQuestion : uint8_t { OverwriteSlot, LoadOverGame, BackToTitle };

// True when the step may go on: the reader answered OK, or settings.confirm is 0.
bool Confirmed(PlayerQuestion question);

}  // namespace qv
