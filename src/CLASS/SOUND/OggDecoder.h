// The Ogg Vorbis decoder behind the engine's seven decoder calls, built over libvorbisfile.
#pragma once

#include <cstdint>

namespace qv {

// The seven calls as the channels reach them. A table with any call missing counts as no decoder
// at all, as a plug-in lacking one of its exports would.
struct OggDecoder {
  void (*initOgg)() = nullptr;
  void (*exitOgg)() = nullptr;
  int (*openOggFile)(int channel, const char* path) = nullptr;
  int (*openOggPakFile)(int channel, const char* archivePath, const char* entryName) = nullptr;
  int (*rewind)(int channel) = nullptr;
  int (*getChannels)(int channel) = nullptr;
  int (*decode)(int channel, int16_t* samples) = nullptr;

  bool Complete() const;
};

constexpr int kOggStreams = 5;
// One Decode call writes at most this much; the channels size their decode blocks on it.
constexpr int kDecodeMaxStereoFrames = 1102;
constexpr int kDecodeMaxMonoSamples = 4410;

// The built-in decoder. Streams are numbered 0 to 4 and independent; paths and entry names are
// Shift-JIS engine paths. Output is 44100 Hz signed 16-bit, interleaved for stereo: streams at
// other rates are converted by linear interpolation, streams of more than two channels give
// their front left and right. Calls on a stream number outside 0 to 4 fail.
void InitOgg();
// Closes every open stream.
void ExitOgg();
// Nonzero when the file opened as the stream, replacing what it had, positioned at its start.
int OpenOggFile(int channel, const char* path);
// As OpenOggFile, for an entry of a .pak archive (stored entries are read in place, compressed
// ones are decoded to memory first).
int OpenOggPakFile(int channel, const char* archivePath, const char* entryName);
// Nonzero when the next Decode starts again at the beginning of the stream.
int Rewind(int channel);
// 1 for mono, 2 for stereo; 0 when no stream is open.
int GetChannels(int channel);
// Writes the next frames (at most kDecodeMaxStereoFrames stereo frames or kDecodeMaxMonoSamples
// mono samples) and returns their number, or -1 at the end of the stream or without a stream.
int Decode(int channel, int16_t* samples);

const OggDecoder& BuiltInOggDecoder();

// The built-in decoder's open stream's playing time in milliseconds, beside the seven calls (a
// plug-in has no such call); -1 without a stream or when it is not known.
int64_t StreamLengthMs(int channel);

}  // namespace qv
