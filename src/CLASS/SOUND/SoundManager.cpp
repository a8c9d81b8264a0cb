// The sound manager over the one QVWaveMix.
#include "CLASS/SOUND/SoundManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "CLASS/SOUND/MixAdd.h"
#include "CLASS/SOUND/QVWaveMix.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"

namespace qv {

namespace {

// Turns the game's sound calls into open, loop and play steps on one mixer, and keeps the music
// number, looping effect name and voice clock beside it. PlayBgm uses the current music channel,
// while a cross-fade opens the next piece on the other and swaps the two at step 255. Before
// InitSound and after ExitSound there is no mixer, and calls then reach at most the recorded state
// and the trace. That state has no lock, so calls belong on one thread.
constexpr int kSeChannel = 2;
constexpr int kVoiceChannel = 3;

uint8_t bgmNumber = 0;
int bgmChannel = 0;
QVString loopSeName("");
std::unique_ptr<QVWaveMix> waveMix;
std::string lastTrace;
// The voice channel's sound on the player's clock: when it started and how long it plays (-1
// when unknown), so that it ends even where no device plays it out.
uint32_t voiceStartMs = 0;
int64_t voiceLengthMs = -1;

// Writes a "sound" line. A fade repeats its step many times between changes, so with once set
// a line equal to the previous sound line is left out.
void TraceSound(std::initializer_list<TraceField> fields, bool once = false) {
  if (!TraceEnabled()) return;
  std::string key;
  for (const TraceField& f : fields) {
    // The key holds the values without their field names, so volume 128 gives "|SetBgmVolume|128".
    key += '|';
    if (const auto* i = std::get_if<int64_t>(&f.value)) {
      key += std::to_string(*i);
    } else {
      key += std::get<std::string>(f.value);
    }
  }
  // Just the line before counts: the same volume is written again once another sound line has come
  // between.
  if (once && key == lastTrace) return;
  lastTrace = key;
  Trace("sound", fields);
}

int OtherBgmChannel() { return bgmChannel == 0 ? 1 : 0; }

QVString Decimal(int number) { return QVString(std::to_string(number).c_str()); }

// Opens the archive entry, else the loose file; true when one of them opened on the channel.
bool OpenSound(int channel, const char* folder, const QVString& name) {
  const QVString archive = resources.baseDirectory + QVString(folder) + QVString(".pak");
  // Either open cuts off what the channel played, so a sound found in neither place still leaves
  // the channel silent.
  if (waveMix->OpenChannelPak(channel, archive, name)) return true;
  return waveMix->OpenChannel(channel,
                              resources.baseDirectory + QVString(folder) + QVString("\\") + name);
}

bool OpenBgm(int channel, int number) {
  if (waveMix == nullptr || !OpenSound(channel, "Bgm", Decimal(number) + QVString(".ogg"))) {
    return false;
  }
  waveMix->SetChannelLoop(channel, 1);
  return true;
}

// True when the sound opened and started.
bool PlayWave(int channel, const QVString& name, uint8_t loop) {
  if (waveMix == nullptr || !OpenSound(channel, "Wave", name)) return false;
  waveMix->SetChannelLoop(channel, loop);
  waveMix->PlayChannel(channel);
  return true;
}

}  // namespace

void InitSound() {
  TraceSound({{"call", "InitSound"}});
  waveMix = std::make_unique<QVWaveMix>(&BuiltInOggDecoder());
  // Without a device the mixer stays in use: sounds open and take settings, but no thread decodes
  // them.
  static_cast<void>(waveMix->Open());
  bgmNumber = 0;
  bgmChannel = 0;
  loopSeName = "";
  ApplySoundSettings();
}

void ApplySoundSettings() {
  if (waveMix == nullptr) return;
  // Clamping first keeps the gain within 0 to kFullGain; with 256 as full, 33 percent gives 8448 /
  // 100 = 84.
  const auto gain = [](int32_t percent) { return std::clamp(percent, 0, 100) * kFullGain / 100; };
  waveMix->SetChannelGain(0, gain(settings.bgmVolume));
  waveMix->SetChannelGain(1, gain(settings.bgmVolume));
  waveMix->SetChannelGain(kSeChannel, gain(settings.seVolume));
  waveMix->SetChannelGain(kVoiceChannel, gain(settings.voiceVolume));
  waveMix->SetGapless(settings.gapless != 0);
}

void ExitSound() {
  TraceSound({{"call", "ExitSound"}});
  if (waveMix == nullptr) return;
  static_cast<void>(waveMix->Close());
  waveMix.reset();
}

void PlayBgm(int number) {
  TraceSound({{"call", "PlayBgm"}, {"number", number}});
  if (number < 1) return;
  // Recorded before the switch is tested, so ReplayBgm can start a piece that was asked for while
  // music was off.
  bgmNumber = static_cast<uint8_t>(number);
  if (settings.bgmOn == 0) return;
  if (OpenBgm(bgmChannel, number)) waveMix->PlayChannel(bgmChannel);
}

void ReplayBgm() {
  TraceSound({{"call", "ReplayBgm"}});
  PlayBgm(bgmNumber);
}

void StopBgm() {
  TraceSound({{"call", "StopBgm"}});
  if (waveMix != nullptr) waveMix->StopChannel(bgmChannel);
}

void SetBgmVolume(int volume) {
  TraceSound({{"call", "SetBgmVolume"}, {"volume", volume}}, true);
  if (waveMix != nullptr) waveMix->SetChannelVolume(bgmChannel, static_cast<uint8_t>(volume));
}

void CrossFadeBgm(int number, int step) {
  TraceSound({{"call", "CrossFadeBgm"}, {"number", number}, {"step", step}}, true);
  if (step < 0 || step > 255 || number < 1) return;
  if (settings.bgmOn == 0) {
    if (step == 255) bgmNumber = static_cast<uint8_t>(number);
    return;
  }
  const int other = OtherBgmChannel();
  if (step == 0) {
    // bgmChannel does not move yet, so SetBgmVolume and StopBgm keep acting on the old piece
    // during the fade.
    if (OpenBgm(other, number)) waveMix->PlayChannelMuted(other);
    return;
  }
  if (step == 255) {
    // The stop has to come before the swap, or it would hit the new piece. The swap happens even
    // when the new piece failed to open at step 0.
    if (waveMix != nullptr) waveMix->StopChannel(bgmChannel);
    bgmChannel = other;
    bgmNumber = static_cast<uint8_t>(number);
    if (waveMix != nullptr) waveMix->SetChannelVolume(bgmChannel, 255);
    return;
  }
  if (waveMix == nullptr) return;
  // At step 100 the new piece gets 100 and the old one 155, so the two volumes add up to 255.
  waveMix->SetChannelVolume(other, static_cast<uint8_t>(step));
  waveMix->SetChannelVolume(bgmChannel, static_cast<uint8_t>(255 - step));
}

int GetBgmPosition() { return waveMix != nullptr ? waveMix->GetChannelPosition(bgmChannel) : -1; }

uint8_t GetBgmNumber() { return bgmNumber; }

void ForgetBgm() {
  StopBgm();
  bgmNumber = 0;
}

void PlaySe(const QVString& name, uint8_t loop) {
  TraceSound({{"call", "PlaySe"}, {"name", HostText(name.CStr())}, {"loop", unsigned{loop}}});
  if (settings.pcmOn != 0) (void)PlayWave(kSeChannel, name, loop);
  loopSeName = loop == 1 ? name : QVString("");
}

void StopSe() {
  TraceSound({{"call", "StopSe"}});
  if (waveMix != nullptr) waveMix->StopChannel(kSeChannel);
  loopSeName = "";
}

QVString GetLoopSeName() { return loopSeName; }

void PlayVoice(const QVString& name) {
  TraceSound({{"call", "PlayVoice"}, {"name", HostText(name.CStr())}});
  // With voices off, a sound already on the channel keeps its clock; a failed open leaves the
  // channel idle, which VoicePlaying tests first.
  if (settings.voiceOn == 0 || !PlayWave(kVoiceChannel, name, 0)) return;
  voiceStartMs = NowMs();
  voiceLengthMs = waveMix->GetChannelLengthMs(kVoiceChannel);
}

bool VoicePlaying() {
  if (waveMix == nullptr || waveMix->GetChannelPosition(kVoiceChannel) == -1) return false;
  // An unknown length leaves the end to the channel going idle. With a length of 2000 the answer
  // turns false at 2000 ms, even if the channel is still decoding.
  return voiceLengthMs < 0 || NowMs() - voiceStartMs < voiceLengthMs;
}

}  // namespace qv
