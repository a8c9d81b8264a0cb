// Write to a temporary file, fsync, rename over the old file, fsync the folder.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/SafeFile.h"

namespace qv {

namespace {

WriteStep& DefaultStep() {
  static WriteStep step;
  return step;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, const WriteStep& given) {
  const WriteStep& step = given ? given : DefaultStep();
  while (size > 0) {
    const ssize_t n = step ? step(fd, data, size) : write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is on the disk; some file systems cannot
// sync a folder, and the new file is in place either way, so a failure here is not reported.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

}  // namespace

void SetDefaultWriteStep(WriteStep step) { DefaultStep() = std::move(step); }

bool WriteFileSafely(const QVString& path, const uint8_t* data, int32_t size,
                     const WriteStep& step) {
  std::string host;
  if (size <= 0 || !ResolveHostPath(path, true, host)) {
    errno = size <= 0 ? EINVAL : ENOENT;
    return false;
  }
  return WriteHostFileSafely(host, data, static_cast<size_t>(size), step);
}

bool WriteHostFileSafely(const std::string& host, const uint8_t* data, size_t size,
                         const WriteStep& step) {
  if (host.empty()) {
    errno = EINVAL;
    return false;
  }
  const std::string temporary = host + ".tmp";
  // O_EXCL after removing a leftover from an earlier crash: never write through a link.
  (void)unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size, step) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), host.c_str()) == 0;
  if (!ok) {
    const int reason = errno;
    (void)unlink(temporary.c_str());
    errno = reason;
    return false;
  }
  SyncFolderOf(host);
  return true;
}

}  // namespace qv
