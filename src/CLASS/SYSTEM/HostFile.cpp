// Maps engine paths to host paths: backslashes become slashes.
#include "CLASS/SYSTEM/HostFile.h"

#include <string>

namespace qv {

std::FILE* OpenHostFile(const QVString& path, const char* mode) {
  if (path.Length() == 0) return nullptr;
  std::string host(path.CStr());
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  return std::fopen(host.c_str(), mode);
}

}  // namespace qv
