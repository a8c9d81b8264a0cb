// The environment on Linux, whose bytes are the UTF-8 they hold.
#include <cstdlib>

#include "CLASS/SYSTEM/Environment.h"

namespace qv {

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace qv
