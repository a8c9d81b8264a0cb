// The host file system under the path lookup, through the wide Windows calls: a name is looked up
// as the UTF-8 it holds, so Shift-JIS names reach the file system as their Unicode names.
#include <windows.h>

#include <cerrno>
#include <cwchar>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/WideText.h"

namespace qv {

HostKind HostKindOf(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  if (wide.empty()) return HostKind::Missing;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return HostKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return HostKind::Directory;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? HostKind::Other : HostKind::Regular;
}

bool IsLinkOnHost(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  if (wide.empty()) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool FindDirectoryEntry(const std::string& dir, const std::function<bool(const char*)>& match,
                        std::string& found) {
  const std::wstring pattern = Utf8ToWide(dir.empty() ? "*" : dir + "*");
  if (pattern.empty()) return false;
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = false;
  do {
    const std::string name = WideToUtf8(entry.cFileName);
    if (!name.empty() && match(name.c_str())) {
      found = name;
      ok = true;
    }
  } while (!ok && FindNextFileW(find, &entry));
  FindClose(find);
  return ok;
}

std::FILE* OpenResolvedPath(const std::string& path, const char* mode) {
  const std::wstring wide = Utf8ToWide(path);
  const std::wstring wideMode = Utf8ToWide(mode);
  if (wide.empty() || wideMode.empty()) {
    errno = ENOENT;  // no name that is not UTF-8 can exist
    return nullptr;
  }
  return _wfopen(wide.c_str(), wideMode.c_str());
}

std::FILE* CreateFileNotThroughLink(const std::string& path) {
  return OpenResolvedPath(path, "wb");
}

bool MakeUniqueFolder(std::string& name) {
  if (name.size() < 6 || name.compare(name.size() - 6, 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return false;
  }
  // The folder takes the rights of its parent, in the user's data folder the user's own.
  static unsigned counter = 0;
  const size_t stem = name.size() - 6;
  const unsigned seed = GetCurrentProcessId() * 7919u + GetTickCount();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string digits = std::to_string((seed + 104729u * counter++) % 1000000u);
    name.replace(stem, 6, std::string(6 - digits.size(), '0') + digits);
    const std::wstring wide = Utf8ToWide(name);
    if (wide.empty()) {
      errno = ENOENT;
      return false;
    }
    if (_wmkdir(wide.c_str()) == 0) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

}  // namespace qv
