// The built-in decoder: five libvorbisfile streams, each with a staging block of decoded frames
// from which the output is copied or converted to 44100 Hz.
#include "CLASS/SOUND/OggDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "CLASS/SOUND/LinearResampler.h"
#include "CLASS/SOUND/OggSource.h"
#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/PakArchive.h"

// libvorbis's block store, exported (libvorbisenc uses it) though its headers do not declare it.
extern "C" {
void* _vorbis_block_alloc(vorbis_block* vb, long bytes);
void _vorbis_block_ripcord(vorbis_block* vb);
}

namespace qv {
namespace {

constexpr int kStagingSamples = 8192;

struct Stream {
  bool open = false;
  bool atEnd = false;
  int channels = 0;  // 1 or 2, as the first link of the stream says
  OggVorbis_File file;
  OggSource source;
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

void CloseStream(Stream& s) {
  if (s.open) ov_clear(&s.file);
  s.open = false;
  s.source.Close();
}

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
  const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
  for (;;) {
    int link = 0;
    const long got =
        ov_read(&s.file, reinterpret_cast<char*>(s.staged), kReadBytes, bigEndian, 2, 1, &link);
    if (got == OV_HOLE) continue;  // a gap in the data: the decoder resumes after it
    if (got <= 0) return false;
    const vorbis_info* info = ov_info(&s.file, link);
    if (info == nullptr || info->channels < 1) return false;
    const int frames = static_cast<int>(got / (2 * info->channels));
    MapChannels(s.staged, frames, info->channels, s.channels);
    s.stagedFrames = frames;
    s.stagedNext = 0;
    s.stagedRate = info->rate;
    return true;
  }
}

// Opens libvorbisfile over the stream's source, which the caller has set up.
int OpenOverSource(Stream& s) {
  if (ov_open_callbacks(&s.source, &s.file, nullptr, 0, OggSource::Callbacks()) != 0) {
    s.source.Close();
    return 0;
  }
  s.open = true;
  const vorbis_info* info = ov_info(&s.file, 0);
  if (info == nullptr || info->channels < 1 || info->rate < 1) {
    CloseStream(s);
    return 0;
  }
  s.channels = info->channels == 1 ? 1 : 2;
  ResetPlayback(s);
  // The first packet is decoded now, on the opening thread: that sets up the decoder's tables.
  // The block store then grows to what the longest blocks take (their samples, with room for the
  // rest), so that the stream thread decodes the link without allocating.
  if (!Stage(s)) s.atEnd = true;
  const long reserve = 2 * info->channels *
                       vorbis_info_blocksize(const_cast<vorbis_info*>(info), 1) *
                       static_cast<long>(sizeof(float));
  if (reserve > 0 && _vorbis_block_alloc(&s.file.vb, reserve) != nullptr) {
    _vorbis_block_ripcord(&s.file.vb);
  }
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
  if (!s->source.UseFile(file, 0, size)) return 0;
  return OpenOverSource(*s);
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
    if (!s->source.Memory().LoadArchiveEntry(pak, entry)) return 0;
    s->source.UseMemory();
  } else if (!s->source.UseFile(OpenHostFile(QVString(archivePath), "rb"), entry.offset,
                                entry.available)) {
    return 0;
  }
  return OpenOverSource(*s);
}

int Rewind(int channel) {
  Stream* s = StreamAt(channel);
  if (s == nullptr || !s->open) return 0;
  if (ov_pcm_seek(&s->file, 0) != 0) return 0;
  ResetPlayback(*s);
  return 1;
}

int GetChannels(int channel) {
  const Stream* s = StreamAt(channel);
  return s != nullptr && s->open ? s->channels : 0;
}

int Decode(int channel, int16_t* samples) {
  Stream* s = StreamAt(channel);
  if (s == nullptr || !s->open || samples == nullptr) return -1;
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

const OggDecoder& BuiltInOggDecoder() {
  static const OggDecoder decoder{&InitOgg, &ExitOgg,     &OpenOggFile, &OpenOggPakFile,
                                  &Rewind,  &GetChannels, &Decode};
  return decoder;
}

}  // namespace qv
