// OggSource: the bytes of one Ogg stream for the decoder: a region of an open file, or a block
// held in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "CLASS/SYSTEM/QVMemoryStream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace qv {

// Owns its file (closed by Close or the destructor) and its memory block. Reads never leave the
// region, so a stream inside an archive cannot see the entries around it.
class OggSource {
 public:
  OggSource() = default;
  ~OggSource();
  OggSource(const OggSource&) = delete;
  OggSource& operator=(const OggSource&) = delete;

  // Takes the file and serves size bytes from offset base; false (and the file closed) when the
  // region cannot be reached.
  [[nodiscard]] bool UseFile(std::FILE* file, int64_t base, int64_t size);
  // Serves the bytes of Memory(), which the caller has filled.
  void UseMemory();
  // The block, made on first use and kept for later streams.
  QVMemoryStream& Memory();
  void Close();

  // The libvorbisfile callbacks; the data source is the OggSource.
  static ov_callbacks Callbacks();

 private:
  static size_t Read(void* ptr, size_t size, size_t count, void* source);
  static int Seek(void* source, ogg_int64_t offset, int whence);
  static long Tell(void* source);

  std::FILE* file_ = nullptr;
  std::unique_ptr<QVMemoryStream> memory_;
  bool inMemory_ = false;
  int64_t base_ = 0;
  int64_t size_ = 0;
  int64_t position_ = 0;
  int64_t filePosition_ = -1;  // where the file's own position is, relative to base_
};

}  // namespace qv
