// The .pak archive format: entries of a 24-byte header and their stored bytes, scanned in order.
//
// Header: name (16 bytes, NUL-terminated inside the field), stored size (u32 LE), method (u32 LE:
// 1 stored, 0 LZSS, anything else passed over). The next header follows the stored bytes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

inline constexpr int kPakHeaderSize = 24;
inline constexpr int kPakNameField = 16;
inline constexpr int kPakMaxName = 15;
inline constexpr uint32_t kPakLzss = 0;
inline constexpr uint32_t kPakStored = 1;

struct ArchiveEntry {
  // The name field up to its NUL; 16 bytes (never a match) when the field holds no NUL.
  char name[kPakNameField + 1] = {};
  int64_t offset = 0;  // of the entry's first stored byte in the file
  uint32_t storedSize = 0;
  uint32_t method = 0;
  // Stored bytes actually present: less than storedSize when the file ends inside the entry.
  uint32_t available = 0;
};

// Walks the entries of an open archive file. Owns the file.
class PakReader {
 public:
  PakReader() = default;
  ~PakReader();
  PakReader(const PakReader&) = delete;
  PakReader& operator=(const PakReader&) = delete;

  // False when the archive cannot be opened.
  [[nodiscard]] bool Open(const QVString& archivePath);
  // Reads the next header and steps over its entry; false at the end of the file (a partial
  // header counts as the end).
  [[nodiscard]] bool Next(ArchiveEntry& out);
  // From the next header on, the first entry named exactly entryName whose method is 0 or 1;
  // false when there is none. Names longer than 15 bytes never match.
  [[nodiscard]] bool Find(const QVString& entryName, ArchiveEntry& out);
  // The open file, for reading an entry's bytes from its offset.
  std::FILE* File() const { return file_; }

 private:
  std::FILE* file_ = nullptr;
  int64_t length_ = 0;
  int64_t next_ = 0;
};

// Opens the archive and finds the entry as LoadArchiveEntry would; false when the archive or
// the entry is missing.
[[nodiscard]] bool FindArchiveEntry(const QVString& archivePath, const QVString& entryName,
                                    ArchiveEntry& out);

}  // namespace qv
