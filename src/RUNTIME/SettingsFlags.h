// The switches of the settings file and menu, read by the modules they switch.
#pragma once

#include <cstdint>

namespace qv {

// Each 1 = on. Built-in values until the settings file is read: music and effects on, sound
// effects, voices and the joypad off.
struct SettingsFlags {
  uint8_t bgmOn = 1;
  uint8_t pcmOn = 0;
  uint8_t voiceOn = 0;
  uint8_t effectsOn = 1;  // transitions and typewriter text animate
  uint8_t joypadOn = 0;   // the joypad is read as well as the keyboard

  // Back to the built-in values.
  void Reset();
};
extern SettingsFlags settings;

}  // namespace qv
