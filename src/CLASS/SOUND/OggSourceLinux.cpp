// OggSource: bounded reads and seeks over a file region or a memory block.
#include <algorithm>
#include <cstring>

#include "CLASS/SOUND/OggSource.h"

namespace qv {

OggSource::~OggSource() { Close(); }

// Leaves memory_ allocated, which lets UseMemory call this after the caller has filled the block.
void OggSource::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  inMemory_ = false;
  size_ = 0;
  position_ = 0;
  filePosition_ = -1;
}

bool OggSource::UseFile(std::FILE* file, int64_t base, int64_t size) {
  // Closing first means a failed call leaves the source empty, not on its former stream.
  Close();
  if (file == nullptr) return false;
  if (base < 0 || size < 0 || fseeko(file, static_cast<off_t>(base), SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  file_ = file;
  base_ = base;
  size_ = size;
  // The seek above put the file at base, so a first read from position 0 needs no other.
  filePosition_ = 0;
  return true;
}

QVMemoryStream& OggSource::Memory() {
  if (memory_ == nullptr) memory_ = std::make_unique<QVMemoryStream>();
  return *memory_;
}

void OggSource::UseMemory() {
  Close();
  inMemory_ = true;
  // The size is taken once, here, so the block must be filled before this call.
  size_ = Memory().Size();
}

ov_callbacks OggSource::Callbacks() {
  ov_callbacks callbacks;
  callbacks.read_func = &OggSource::Read;
  callbacks.seek_func = &OggSource::Seek;
  callbacks.close_func = nullptr;  // the slot closes its source itself
  callbacks.tell_func = &OggSource::Tell;
  return callbacks;
}

size_t OggSource::Read(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<OggSource*>(source);
  if (size == 0 || count == 0) return 0;
  const int64_t left = s->size_ - s->position_;
  if (left <= 0) return 0;
  // Whole items only: with 10 bytes left and a size of 4, fit is 2 and at most 8 bytes are read.
  const size_t fit = static_cast<size_t>(left) / size;
  const size_t want = std::min(count, fit) * size;
  if (want == 0) return 0;
  size_t got = 0;
  if (s->inMemory_) {
    std::memcpy(ptr, s->memory_->Data() + s->position_, want);
    got = want;
  } else if (s->file_ != nullptr) {
    // Seek moves position_ alone; the file catches up here, so consecutive reads cost no fseeko.
    if (s->filePosition_ != s->position_) {
      if (fseeko(s->file_, static_cast<off_t>(s->base_ + s->position_), SEEK_SET) != 0) return 0;
    }
    got = std::fread(ptr, 1, want, s->file_);
  }
  // Counts bytes, so after a short read the position also covers a partial item that the returned
  // count leaves out.
  s->position_ += static_cast<int64_t>(got);
  s->filePosition_ = s->position_;
  return got / size;
}

int OggSource::Seek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<OggSource*>(source);
  int64_t target = 0;
  switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = s->position_ + offset; break;
    case SEEK_END: target = s->size_ + offset; break;
    default: return -1;
  }
  // The end itself is a valid target, since libvorbisfile seeks there to learn the length; a Read
  // from it returns 0.
  if (target < 0 || target > s->size_) return -1;
  s->position_ = target;
  return 0;
}

long OggSource::Tell(void* source) {
  return static_cast<long>(static_cast<OggSource*>(source)->position_);
}

}  // namespace qv
