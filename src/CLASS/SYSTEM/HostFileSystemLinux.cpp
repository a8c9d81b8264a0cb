// The host file system under the path lookup, through POSIX calls on UTF-8 paths.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "CLASS/SYSTEM/HostFileSystem.h"

namespace qv {

// Answers questions about names and opens files through direct POSIX calls, keeping no state
// between them. HostKindOf follows symbolic links while IsLinkOnHost examines the name itself, so
// a dangling link is Missing to the first yet a link to the second.
HostKind HostKindOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return HostKind::Missing;
  if (S_ISREG(st.st_mode)) return HostKind::Regular;
  return S_ISDIR(st.st_mode) ? HostKind::Directory : HostKind::Other;
}

bool IsLinkOnHost(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FindDirectoryEntry(const std::string& dir, const std::function<bool(const char*)>& match,
                        std::string& found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  bool ok = false;
  while (const dirent* e = readdir(d)) {
    if (match(e->d_name)) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

std::FILE* OpenResolvedPath(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::FILE* CreateFileNotThroughLink(const std::string& path) {
  // O_NOFOLLOW makes open fail when the last name is a link; links among the parent folders are
  // still followed.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  // The stream owns the descriptor only once fdopen succeeds, so a failure must close it here.
  if (file == nullptr) close(fd);
  return file;
}

bool MakeUniqueFolder(std::string& name) { return mkdtemp(name.data()) != nullptr; }

}  // namespace qv
