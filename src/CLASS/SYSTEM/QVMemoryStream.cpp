// QVMemoryStream: the engine's byte buffer with its read, seek, grow and file rules.
#include "CLASS/SYSTEM/QVMemoryStream.h"

#include <cstring>
#include <memory>

#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/Lzss.h"
#include "CLASS/SYSTEM/PakArchive.h"

namespace qv {

// Keeps bytes in one owned heap block, with a count of valid bytes and one position shared by
// reading and writing. Loads empty the stream first, make room through GrowFor and set the size
// from the bytes that really arrived. GrowFor may replace the block, so a pointer from Data() or
// Current() goes stale after a Write or load that grew it. The capacity never shrinks: clearing
// resets the two counters only.
QVMemoryStream::QVMemoryStream() : data_(new uint8_t[kInitialCapacity]) {}

QVMemoryStream::~QVMemoryStream() { delete[] data_; }

void QVMemoryStream::Clear() {
  position_ = 0;
  size_ = 0;
}

// Keeps the position on a valid byte, 0 to size - 1, or at 0 when empty. With 10 bytes, Seek(0, 2)
// therefore ends at 9, not 10.
void QVMemoryStream::Clamp() {
  if (position_ < 0) {
    position_ = 0;
  } else if (position_ >= size_) {
    position_ = size_ > 0 ? size_ - 1 : 0;
  }
}

void QVMemoryStream::Seek(int32_t offset, int origin) {
  int64_t p = position_;
  switch (origin) {
    case 0: p = offset; break;
    case 1: p = int64_t{position_} + offset; break;
    case 2: p = int64_t{size_} + offset; break;
    default: break;
  }
  position_ = p < 0 ? -1 : (p > size_ ? size_ : static_cast<int32_t>(p));
  Clamp();
}

void QVMemoryStream::Skip(int32_t n) { Seek(n, 1); }

int32_t QVMemoryStream::Read(void* destination, int32_t n) {
  if (n < 0) return 0;
  // With size 10 and position 4, a request for 6 becomes 10 - 1 - 4 = 5. After a Write at the end
  // the position equals the size, so n turns -1 and the next line returns 0.
  if (int64_t{position_} + n >= size_) n = size_ - 1 - position_;
  if (n <= 0) return 0;
  std::memcpy(destination, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

void QVMemoryStream::GrowOnce() {
  auto* bigger = new uint8_t[static_cast<size_t>(capacity_) + static_cast<size_t>(growIncrement_)];
  std::memcpy(bigger, data_, static_cast<size_t>(capacity_));
  delete[] data_;
  data_ = bigger;
  capacity_ += growIncrement_;
}

// Makes room so that end < capacity, raising the increment when one step would not do; false
// when the capacity would pass what a 32-bit size can hold.
bool QVMemoryStream::GrowFor(int64_t end) {
  if (end < capacity_) return true;
  // With capacity 640000 and the starting increment, an end of 640000 adds 640000, while an end of
  // 2000000 adds 1360001. The raised increment stays in force for later growth.
  const int64_t increment =
      end - capacity_ >= growIncrement_ ? end - capacity_ + 1 : growIncrement_;
  if (capacity_ + increment > INT32_MAX) return false;
  growIncrement_ = static_cast<int32_t>(increment);
  GrowOnce();
  return true;
}

void QVMemoryStream::Write(const void* source, int32_t n) {
  if (n <= 0) return;
  const int64_t end = int64_t{position_} + n;
  if (!GrowFor(end)) return;
  // Overwriting inside the data leaves the size alone. The position then lands on end without
  // Clamp, so consecutive writes append without a gap.
  if (end >= size_) size_ = static_cast<int32_t>(end);
  std::memcpy(data_ + position_, source, static_cast<size_t>(n));
  position_ = static_cast<int32_t>(end);
}

bool QVMemoryStream::LoadFile(const QVString& path) {
  position_ = 0;
  size_ = 0;
  std::FILE* f = OpenHostFile(path, "rb");
  if (f == nullptr) return false;
  int64_t length = -1;
  if (fseeko(f, 0, SEEK_END) == 0) length = ftello(f);
  if (length <= 0 || !GrowFor(length) || fseeko(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  const size_t got = std::fread(data_, 1, static_cast<size_t>(length), f);
  std::fclose(f);
  size_ = static_cast<int32_t>(got);
  return got > 0;
}

bool QVMemoryStream::LoadArchiveEntry(const QVString& archivePath, const QVString& entryName) {
  position_ = 0;
  size_ = 0;
  PakReader pak;
  ArchiveEntry entry;
  return pak.Open(archivePath) && pak.Find(entryName, entry) && LoadArchiveEntry(pak, entry);
}

bool QVMemoryStream::LoadArchiveEntry(PakReader& pak, const ArchiveEntry& entry) {
  position_ = 0;
  size_ = 0;
  std::FILE* f = pak.File();
  if (f == nullptr || (entry.method != kPakStored && entry.method != kPakLzss) ||
      fseeko(f, entry.offset, SEEK_SET) != 0) {
    return false;
  }
  if (entry.method == kPakLzss) {
    // One read of the compressed bytes, then decoding in place; the buffer grows at most once,
    // to the exact size, when the entry does not fit.
    std::unique_ptr<uint8_t[]> packed(new uint8_t[entry.available]);
    const size_t got = std::fread(packed.get(), 1, entry.available, f);
    LzssDecoder decoder(packed.get(), got, ring_);
    // Each failed pass hands Needed() to GrowFor; data_ and capacity_ are read anew for the next
    // pass because GrowOnce replaces both.
    while (!decoder.Decode(data_, static_cast<size_t>(capacity_))) {
      if (!GrowFor(static_cast<int64_t>(decoder.Needed()))) return false;
    }
    size_ = static_cast<int32_t>(decoder.Written());
    return true;
  }
  if (!GrowFor(entry.available)) return false;
  size_ = static_cast<int32_t>(std::fread(data_, 1, entry.available, f));
  return true;
}

bool QVMemoryStream::SaveFile(const QVString& path) const {
  std::FILE* f = OpenHostFileForWrite(path);
  if (f == nullptr) return false;
  const size_t written = size_ > 0 ? std::fwrite(data_, 1, static_cast<size_t>(size_), f) : 0;
  // Buffered bytes may leave the process only in fclose, so its result counts as much as fwrite's.
  const bool closed = std::fclose(f) == 0;
  return closed && size_ > 0 && written == static_cast<size_t>(size_);
}

void QVMemoryStream::Scramble() {
  uint8_t key[8];
  // Built from constants at run time, as the save files expect.
  for (int k = 0; k < 8; ++k) key[k] = static_cast<uint8_t>(0x5A + 0x3B * k);
  for (int32_t i = 0; i < size_; ++i) {
    const int k = i % 8;
    // The mask depends on the index alone: byte 17 uses key[1] after two increments, whatever the
    // data. That is why a second pass undoes the first.
    data_[i] ^= key[k];
    key[k] = static_cast<uint8_t>(key[k] + 1);
  }
}

}  // namespace qv
