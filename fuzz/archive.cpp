// Fuzzes the .pak reader: the header scan, stored and LZSS entries, on arbitrary archive files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace {

std::string& ArchivePath() {
  static std::string path = [] {
    std::string tmpl = "/tmp/qvfuzz-archive-XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { std::remove(ArchivePath().c_str()); });
    return tmpl;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ArchivePath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  // One stream for the whole run, so the LZSS window keeps what earlier inputs left in it.
  static qv::QVMemoryStream stream;
  const qv::QVString archive(path.c_str());
  qv::PakReader pak;
  if (!pak.Open(archive)) return 0;
  qv::ArchiveEntry entry;
  for (int n = 0; n < 8 && pak.Next(entry); ++n) {
    const bool usable = entry.method == qv::kPakStored || entry.method == qv::kPakLzss;
    qv::ArchiveEntry found;
    if (qv::FindArchiveEntry(archive, entry.name, found) &&
        ((usable && found.offset > entry.offset) || found.available > found.storedSize)) {
      std::abort();  // the first usable entry of a name never comes after a usable one read
    }
    if (stream.LoadArchiveEntry(archive, entry.name) && stream.Position() != 0) std::abort();
  }
  (void)stream.LoadArchiveEntry(archive, "a");
  return 0;
}
