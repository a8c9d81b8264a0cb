// The process-wide platform pointer.
#include "PLATFORM/Platform.h"

#include <cstdlib>

#include "PLATFORM/FileManager.h"

namespace qv {
namespace {
Platform* host = nullptr;
}

Platform& Host() {
  if (host == nullptr) std::abort();  // a programming error: the entry sets the host first
  return *host;
}

void SetHost(Platform* platform) { host = platform; }

namespace {
bool SystemLocalTime(std::tm& out) {
  const std::time_t now = std::time(nullptr);
  return localtime_r(&now, &out) != nullptr;
}
}  // namespace

bool LocalTimeNow(std::tm& out) {
  return host != nullptr ? host->LocalTime(out) : SystemLocalTime(out);
}

bool Platform::LocalTime(std::tm& out) { return SystemLocalTime(out); }

bool Platform::OpenFolder(const std::string& pathUtf8) { return OpenInFileManager(pathUtf8); }

}  // namespace qv
