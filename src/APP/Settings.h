// The settings file "System.ini": the switches of section "SYS" (0 means on), read once after the
// window exists and written once at shut-down, and the menu's check items that change them.
//
// Section "QV" is this player's own: the window's SCALE (whole steps of 640x480; without it the
// window fits the desktop), FIT (1: the picture scales freely between the steps) and FILTER
// (nearest, sharp or smooth; sharp unless it names another), kept only by hosts with a window
// that scales; and
// the player's TEXTSPEED, AUTOWAIT, AUTOCHAR, BGMVOLUME, SEVOLUME, VOICEVOLUME and GAPLESS
// (SettingsFlags), always written, a value that is no number read as the built-in one and a
// number outside its range clamped to it. CLIPBOARD and SPEECH (1 on) and TRANSLATION (a
// catalogue's stem) are written only once the file had them or the reader chose them.
#pragma once

#include <cstdint>

namespace qv {

class QVApp;

// Reads resources.settingsPath and applies it: FULL=0 switches to full screen (not in the
// small-screen mode) and removes the menu bar when that worked; BGM, PCM, VOICE, EFF and JOY set
// their flags and check their items; the window scale and the player's numbers take effect and
// check the radio items that show them. A missing file, section or key gives the defaults
// (windowed, music, effects, voices and screen effects on, joypad off).
void LoadSettings(QVApp& app);
// [QV] DEV=1 of the settings file turns the author's mode on (it is read, never written), before
// any script is compiled.
void LoadDevMode();
// Writes FULL and the five switches, and the window scale, into resources.settingsPath, keeping the
// rest of the file. False when it cannot be written, or when the file exists but could not be read
// (it is then left as it is).
[[nodiscard]] bool SaveSettings(const QVApp& app);
// Menu items 107, 108, 109, 111, 113, 221 and 222: flips the check mark and the flag. The music
// acts at once (stopped, or started again from its beginning); the others count from the next
// sound, page, transition or poll. Other ids do nothing.
void ToggleSetting(int id);
// The radio items of text speed (131-134), auto-advance speed (141-143) and the three volumes
// (151-155, 161-165, 171-175), which take effect at once, and the free scaling item 181 and the
// filter's radio items (182-184) where the host's window scales. False for other ids.
bool ChooseSetting(QVApp& app, int id);

}  // namespace qv
