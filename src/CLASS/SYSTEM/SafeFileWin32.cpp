// Write to a temporary file, commit it to the disk, move it over the old file in one step.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <string>
#include <utility>

#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/SafeFile.h"
#include "CLASS/SYSTEM/WideText.h"

namespace qv {

namespace {

// Empty until SetDefaultWriteStep fills it, and WriteAll then falls back to _write. As a function
// static it is built on first use, so a setter run during static initialisation finds it ready.
WriteStep& DefaultStep() {
  static WriteStep step;
  return step;
}

// A step may take part of the bytes: of 10 with 4 taken, the next pass offers the remaining 6. A
// return of zero counts as failure, or the loop might never end.
bool WriteAll(int fd, const uint8_t* data, size_t size, const WriteStep& given) {
  const WriteStep& step = given ? given : DefaultStep();
  while (size > 0) {
    const ssize_t n = step ? step(fd, data, size) : _write(fd, data, static_cast<unsigned>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void SetDefaultWriteStep(WriteStep step) { DefaultStep() = std::move(step); }

bool WriteFileSafely(const QVString& path, const uint8_t* data, int32_t size,
                     const WriteStep& step) {
  std::string host;
  if (size <= 0 || !ResolveHostPath(path, true, host)) return false;
  return WriteHostFileSafely(host, data, static_cast<size_t>(size), step);
}

bool WriteHostFileSafely(const std::string& host, const uint8_t* data, size_t size,
                         const WriteStep& step) {
  const std::wstring target = Utf8ToWide(host);
  const std::wstring temporary = target + L".tmp";
  // Checked before the delete below, which would otherwise aim at a bare ".tmp" in the current
  // folder.
  if (target.empty()) return false;
  (void)DeleteFileW(temporary.c_str());
  const int fd =
      _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
             _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size, step) && _commit(fd) == 0;
  // The close stands first in the expression so that the handle is released even after a failed
  // write.
  ok = _close(fd) == 0 && ok;
  ok = ok && MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    (void)DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace qv
