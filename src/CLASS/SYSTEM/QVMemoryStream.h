// QVMemoryStream: growable byte buffer with a clamped position, file loading, archive entries
// and the save-file scrambling.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

struct ArchiveEntry;
class PakReader;

class QVMemoryStream {
 public:
  static constexpr int32_t kInitialCapacity = 640000;
  static constexpr int32_t kRingSize = 4113;

  QVMemoryStream();
  ~QVMemoryStream();
  QVMemoryStream(const QVMemoryStream&) = delete;
  QVMemoryStream& operator=(const QVMemoryStream&) = delete;

  void Clear();
  int32_t Position() const { return position_; }
  int32_t Size() const { return size_; }
  int32_t Capacity() const { return capacity_; }
  int32_t GrowIncrement() const { return growIncrement_; }
  uint8_t* Data() { return data_; }
  // The LZSS window of the archive reader.
  uint8_t* Ring() { return ring_; }
  const uint8_t* Data() const { return data_; }
  // Pointer to the byte at the position, for parsing in place.
  const uint8_t* Current() const { return data_ + position_; }
  // origin 0: from the start, 1: from the position, 2: from the size; other origins do nothing.
  void Seek(int32_t offset, int origin);
  void Skip(int32_t n);
  // Never delivers the last byte of the data: at most size - 1 - position bytes.
  int32_t Read(void* destination, int32_t n);
  // A write that would take the stream past 2 GiB is dropped.
  void Write(const void* source, int32_t n);
  // Replaces the content with the whole file; false (and empty) when missing or empty.
  [[nodiscard]] bool LoadFile(const QVString& path);
  // Replaces the content with the first entry of that name in a .pak archive whose method is
  // stored or LZSS; false (and empty) when the archive or the entry is missing, or when the
  // entry decodes to more than a stream can hold. An entry cut short by the end of the file
  // yields the bytes that are there.
  [[nodiscard]] bool LoadArchiveEntry(const QVString& archivePath, const QVString& entryName);
  // Replaces the content with an entry found by that reader; false for an unknown method.
  [[nodiscard]] bool LoadArchiveEntry(PakReader& pak, const ArchiveEntry& entry);
  // Writes the valid bytes; false when the file cannot be written whole or the stream is empty.
  [[nodiscard]] bool SaveFile(const QVString& path) const;
  // Rolling-key XOR over the valid bytes; applying it twice restores them.
  void Scramble();

 private:
  void Clamp();
  [[nodiscard]] bool GrowFor(int64_t end);
  void GrowOnce();

  uint8_t* data_ = nullptr;
  int32_t position_ = 0;
  int32_t size_ = 0;
  int32_t growIncrement_ = kInitialCapacity;
  int32_t capacity_ = kInitialCapacity;
  uint8_t ring_[kRingSize] = {};
};

}  // namespace qv
