// The built-in decoder: five Vorbis streams, each with a staging block of decoded frames from
// which the output is copied or converted to 44100 Hz.
#include "CLASS/SOUND/OggDecoder.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SOUND/LinearResampler.h"
#include "CLASS/SOUND/VorbisReader.h"
#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/PakArchive.h"

namespace qv {
namespace {

constexpr int kStagingSamples = 8192;

struct Stream {
  bool atEnd = false;
  int channels = 0;  // 1 or 2, as the first link of the stream says
  VorbisReader reader;
  LinearResampler resampler;
  int64_t resamplerRate = 0;
  int64_t stagedRate = 0;
  int stagedFrames = 0;  // frames of `channels` samples in staged, from stagedNext on
  int stagedNext = 0;
  int16_t staged[kStagingSamples];
};

Stream streams[kOggStreams];

Stream* StreamAt(int channel) {
  if (channel < 0 || channel >= kOggStreams) return nullptr;
  return &streams[channel];
}

void CloseStream(Stream& s) { s.reader.Close(); }

void ResetPlayback(Stream& s) {
  s.atEnd = false;
  s.stagedFrames = 0;
  s.stagedNext = 0;
  s.resampler.Reset();
  s.resamplerRate = 0;
}

// Reduces or widens frames of n samples in place to the stream's one or two samples. Of more than
// two channels the front left and right are kept (Vorbis order: L, C, R for three and for five
// and more, L, R first otherwise).
void MapChannels(int16_t* samples, int frames, int n, int channels) {
  if (n == channels) return;
  if (n == 1) {  // mono link in a stereo stream
    for (int i = frames - 1; i >= 0; --i) samples[2 * i] = samples[2 * i + 1] = samples[i];
    return;
  }
  const int right = (n == 3 || n >= 5) ? 2 : 1;
  for (int i = 0; i < frames; ++i) {
    const int16_t l = samples[i * n];
    const int16_t r = samples[i * n + right];
    if (channels == 1) {
      samples[i] = static_cast<int16_t>((l + r) >> 1);
    } else {
      samples[2 * i] = l;
      samples[2 * i + 1] = r;
    }
  }
}

// Decodes the next packet's frames into staged; false at the end of the stream or on a fault.
bool Stage(Stream& s) {
  // At most half the block in the link's own layout, so that widening mono to stereo fits.
  constexpr int kReadBytes = kStagingSamples;
  int linkChannels = 0;
  int64_t linkRate = 0;
  const int frames = s.reader.Read(s.staged, kReadBytes, linkChannels, linkRate);
  if (frames <= 0) return false;
  MapChannels(s.staged, frames, linkChannels, s.channels);
  s.stagedFrames = frames;
  s.stagedNext = 0;
  s.stagedRate = linkRate;
  return true;
}

// Sets up the stream that the reader has just opened; the first packet is decoded now, on the
// opening thread.
int Started(Stream& s, bool opened) {
  if (!opened) return 0;
  s.channels = s.reader.Channels() == 1 ? 1 : 2;
  ResetPlayback(s);
  if (!Stage(s)) s.atEnd = true;
  return 1;
}

bool ResamplerPending(const Stream& s) {
  return s.stagedRate != LinearResampler::kOutRate && s.resampler.Pending();
}

// Moves staged frames to out at 44100 Hz; returns the frames written.
int Deliver(Stream& s, int16_t* out, int room) {
  const int16_t* in = s.staged + s.stagedNext * s.channels;
  int frames = s.stagedFrames;
  int written = 0;
  if (s.stagedRate == LinearResampler::kOutRate) {
    written = std::min(frames, room);
    std::memcpy(out, in, static_cast<size_t>(written * s.channels) * sizeof(int16_t));
    frames -= written;
  } else {
    if (s.resamplerRate != s.stagedRate) s.resampler.Reset();
    s.resamplerRate = s.stagedRate;
    written = s.resampler.Run(s.stagedRate, s.channels, in, frames, out, room);
  }
  s.stagedNext += s.stagedFrames - frames;
  s.stagedFrames = frames;
  return written;
}

}  // namespace

bool OggDecoder::Complete() const {
  return initOgg != nullptr && exitOgg != nullptr && openOggFile != nullptr &&
         openOggPakFile != nullptr && rewind != nullptr && getChannels != nullptr &&
         decode != nullptr;
}

void InitOgg() { ExitOgg(); }

void ExitOgg() {
  for (Stream& s : streams) CloseStream(s);
}

int OpenOggFile(int channel, const char* path) {
  Stream* s = StreamAt(channel);
  if (s == nullptr) return 0;
  CloseStream(*s);
  if (path == nullptr) return 0;
  std::FILE* file = OpenHostFile(QVString(path), "rb");
  if (file == nullptr) return 0;
  if (fseeko(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return 0;
  }
  const off_t size = ftello(file);
  return Started(*s, s->reader.OpenFile(file, 0, size));
}

int OpenOggPakFile(int channel, const char* archivePath, const char* entryName) {
  Stream* s = StreamAt(channel);
  if (s == nullptr) return 0;
  CloseStream(*s);
  if (archivePath == nullptr || entryName == nullptr) return 0;
  PakReader pak;
  ArchiveEntry entry;
  if (!pak.Open(QVString(archivePath)) || !pak.Find(QVString(entryName), entry)) return 0;
  if (entry.method == kPakLzss) {
    if (!s->reader.Memory().LoadArchiveEntry(pak, entry)) return 0;
    return Started(*s, s->reader.OpenMemory());
  }
  return Started(*s, s->reader.OpenFile(OpenHostFile(QVString(archivePath), "rb"), entry.offset,
                                        entry.available));
}

int Rewind(int channel) {
  Stream* s = StreamAt(channel);
  if (s == nullptr || !s->reader.IsOpen()) return 0;
  if (!s->reader.SeekStart()) return 0;
  ResetPlayback(*s);
  return 1;
}

int GetChannels(int channel) {
  const Stream* s = StreamAt(channel);
  return s != nullptr && s->reader.IsOpen() ? s->channels : 0;
}

int Decode(int channel, int16_t* samples) {
  Stream* s = StreamAt(channel);
  if (s == nullptr || !s->reader.IsOpen() || samples == nullptr) return -1;
  const int room = s->channels == 1 ? kDecodeMaxMonoSamples : kDecodeMaxStereoFrames;
  int written = 0;
  while (written < room) {
    if (s->stagedFrames == 0 && !ResamplerPending(*s)) {
      if (s->atEnd || !Stage(*s)) {
        s->atEnd = true;
        break;
      }
      continue;
    }
    written += Deliver(*s, samples + written * s->channels, room - written);
  }
  return written == 0 && s->atEnd ? -1 : written;
}

int64_t StreamLengthMs(int channel) {
  Stream* s = StreamAt(channel);
  return s != nullptr && s->reader.IsOpen() ? s->reader.LengthMs() : -1;
}

const OggDecoder& BuiltInOggDecoder() {
  static const OggDecoder decoder{&InitOgg, &ExitOgg,     &OpenOggFile, &OpenOggPakFile,
                                  &Rewind,  &GetChannels, &Decode};
  return decoder;
}

}  // namespace qv
