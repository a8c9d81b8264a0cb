// The sound manager: music by number, effects and voices by name, the sound switches, the
// two-channel cross-fade of the music, and the sound state a save records.
//
// Music loops on channel 0 or 1 (whichever is current; the other takes the next piece during a
// cross-fade), effects play on channel 2, voices and menu clicks on channel 3. Each sound is
// looked for in the folder's archive ("Bgm.pak", "Wave.pak" in resources.baseDirectory) and then as
// a loose file (Bgm\<number>.ogg, Wave\<name>). A sound that is in neither is silently not played.
// Everything runs on the main thread; without a device or decoder nothing is heard but the
// state is kept all the same.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVString.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

// The sound switches are settings.bgmOn, pcmOn and voiceOn: the settings set them, the sound
// manager reads them.

// Creates the mixer with the built-in decoder, opens the device and starts with no music and no
// looping effect, with the player's sound settings applied.
void InitSound();
// Applies settings.bgmVolume (channels 0 and 1), seVolume (2) and voiceVolume (3), each percent
// v becoming the gain floor(v * 256 / 100), and settings.gapless; sounds that play change at once.
void ApplySoundSettings();
// Closes the device and destroys the mixer.
void ExitSound();

// Records the number (kept in 8 bits) and, with music on, plays it from its start on the
// current channel at full volume, cutting off what played there. Numbers below 1 do nothing.
void PlayBgm(int number);
// PlayBgm of the recorded number (music turned back on).
void ReplayBgm();
// Stops the current music channel; the number stays recorded.
void StopBgm();
// Volume of the current music channel, from the low 8 bits (255 full).
void SetBgmVolume(int volume);
// One step of a change to music `number`: 0 starts it muted on the other channel, 1 to 254 mix
// the two channels (new at step, old at 255 - step), 255 stops the old one and makes the new one
// current at full volume. With music off only 255 acts, recording the number.
void CrossFadeBgm(int number, int step);
// Milliseconds the current music has played since it started or last looped, lagging by the
// 250 ms of queued output; -1 when its channel is idle.
int GetBgmPosition();
uint8_t GetBgmNumber();
// Stops the current music channel and records no music (a loaded game that had none), so that
// neither a later save nor turning music back on brings the old piece back.
void ForgetBgm();

// With effects on, plays the named effect on channel 2, looping when loop is 1. Either way the
// name is recorded as the looping effect when loop is 1 and cleared otherwise.
void PlaySe(const QVString& name, uint8_t loop);
// Stops the effect and clears the looping name.
void StopSe();
QVString GetLoopSeName();
// With voices on, plays the named voice once on channel 3, cutting off the one before.
void PlayVoice(const QVString& name);
// True while a voice or a menu click is still being decoded on channel 3 and its playing time
// has not passed on the player's clock since it started (a channel with no device behind it
// never finishes decoding).
bool VoicePlaying();

}  // namespace qv
