// The switches of the settings file and menu, read by the modules they switch, and the player's
// own settings of text speed, auto-advance, volumes and loops.
#pragma once

#include <cstdint>

namespace qv {

// The typewriter's milliseconds per character when the player has not chosen another.
inline constexpr int32_t kTypewriterDelay = 40;

// Each flag 1 = on. Built-in values until the settings file is read: music and effects on, sound
// effects, voices and the joypad off. The numbers' built-in values change nothing.
struct SettingsFlags {
  uint8_t bgmOn = 1;
  uint8_t pcmOn = 0;
  uint8_t voiceOn = 0;
  uint8_t effectsOn = 1;  // transitions and typewriter text animate
  uint8_t joypadOn = 0;   // the joypad is read as well as the keyboard

  int32_t textSpeed = kTypewriterDelay;  // milliseconds per character; 0: each page at once
  int32_t autoWait = 1500;               // auto-advance waits this many milliseconds per page
  int32_t autoChar = 40;                 // and this many more per character on it
  int32_t bgmVolume = 100;               // percent of each kind's output
  int32_t seVolume = 100;
  int32_t voiceVolume = 100;
  int32_t gapless = 1;         // 1: a looping sound goes on from its end to its start without a gap
  int32_t titleHighlight = 1;  // 1: the title's first button is lit from the start
  int32_t introSkip = 1;       // 1: a click or a key skips the logo and the title's fade-in
  int32_t backlogCover = 1;    // 1: the backlog hides the message window under its lines
  int32_t confirm = 1;  // 1: overwriting a used slot, a load over the game and the title ask first
  int32_t wheelDownReads = 1;  // 1: the wheel down at a page wait reads on as a click does
  // 1: the player runs for an author (--dev, [QV] DEV=1): what the engine passes over is told,
  // F8 shows the state, Shift+F5 comes back to the page.
  uint8_t devMode = 0;

  // Back to the built-in values.
  void Reset();
};
extern SettingsFlags settings;

}  // namespace qv
