// The process-wide platform pointer.
#include "PLATFORM/Platform.h"

#include <cstdlib>

namespace qv {
namespace {
Platform* host = nullptr;
}

Platform& Host() {
  if (host == nullptr) std::abort();  // a programming error: the entry sets the host first
  return *host;
}

void SetHost(Platform* platform) { host = platform; }

}  // namespace qv
