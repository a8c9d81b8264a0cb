// VorbisReader: one Ogg Vorbis stream decoded to 16-bit samples by the host's Vorbis library
// (libvorbisfile on Linux, stb_vorbis on Windows), for the built-in decoder.
#pragma once

#include <cstdint>
#include <cstdio>

#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

class VorbisReader {
 public:
  VorbisReader();
  ~VorbisReader();
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;

  // Opens the stream in size bytes of file from offset base, taking the file (closed here on
  // failure too); false when no Vorbis stream starts there.
  [[nodiscard]] bool OpenFile(std::FILE* file, int64_t base, int64_t size);
  // The block that OpenMemory decodes from, made on first use and kept for later streams.
  QVMemoryStream& Memory();
  [[nodiscard]] bool OpenMemory();
  void Close();
  bool IsOpen() const;
  // Channels of the first link; 0 while closed.
  int Channels() const;
  // Decodes the next interleaved 16-bit frames into out, at most maxBytes bytes of them, and
  // gives their link's channel count and rate; 0 at the end of the stream or on a fault.
  int Read(int16_t* out, int maxBytes, int& channels, int64_t& rate);
  // Back to the first sample; false when the stream cannot seek.
  [[nodiscard]] bool SeekStart();
  // The whole stream's playing time in milliseconds; -1 while closed or when it is not known.
  int64_t LengthMs();

 private:
  struct Host;
  Host* host_;
};

}  // namespace qv
