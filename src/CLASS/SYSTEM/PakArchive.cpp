// Scanning .pak archives header by header, seeking over the entries' bytes.
#include "CLASS/SYSTEM/PakArchive.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/LittleEndian.h"

namespace qv {

// Walks an archive by keeping the offset of the next header, so the entries' stored bytes are not
// read here. Opening measures the file and restarts the walk; each step reads one header and moves
// past its entry. A search repeats that step, so it goes on from where the last one stopped.
PakReader::~PakReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool PakReader::Open(const QVString& archivePath) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = OpenHostFile(archivePath, "rb");
  if (file_ == nullptr) return false;
  length_ = 0;
  next_ = 0;
  if (fseeko(file_, 0, SEEK_END) == 0) length_ = std::max<int64_t>(ftello(file_), 0);
  return true;
}

bool PakReader::Next(ArchiveEntry& out) {
  if (file_ == nullptr || next_ + kPakHeaderSize > length_) return false;
  uint8_t header[kPakHeaderSize];
  // The seek is absolute, so reading an entry through File() between calls does not disturb the
  // walk.
  if (fseeko(file_, next_, SEEK_SET) != 0 ||
      std::fread(header, 1, sizeof header, file_) != sizeof header) {
    return false;
  }
  std::memcpy(out.name, header, kPakNameField);
  out.name[kPakNameField] = '\0';
  out.storedSize = ReadLe32(header + kPakNameField);
  out.method = ReadLe32(header + kPakNameField + 4);
  out.offset = next_ + kPakHeaderSize;
  // With 100 bytes stored at offset 24 of a 74-byte file, available is 50 and next_ becomes 124,
  // which ends the walk.
  out.available = static_cast<uint32_t>(std::min<int64_t>(out.storedSize, length_ - out.offset));
  next_ = out.offset + out.storedSize;
  return true;
}

bool PakReader::Find(const QVString& entryName, ArchiveEntry& out) {
  if (entryName.Length() > kPakMaxName) return false;
  const char* wanted = entryName.CStr() != nullptr ? entryName.CStr() : "";
  while (Next(out)) {
    if ((out.method == kPakLzss || out.method == kPakStored) &&
        std::strcmp(out.name, wanted) == 0) {
      return true;
    }
  }
  return false;
}

bool FindArchiveEntry(const QVString& archivePath, const QVString& entryName, ArchiveEntry& out) {
  PakReader pak;
  return pak.Open(archivePath) && pak.Find(entryName, out);
}

}  // namespace qv
