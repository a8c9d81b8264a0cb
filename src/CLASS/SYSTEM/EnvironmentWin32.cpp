// The environment on Windows, read through the wide calls and turned into UTF-8.
#include <cstdlib>

#include "CLASS/SYSTEM/Environment.h"
#include "CLASS/SYSTEM/WideText.h"

namespace qv {

std::string EnvironmentVariable(const char* name) {
  const wchar_t* value = _wgetenv(Utf8ToWide(name).c_str());
  return value == nullptr ? std::string() : WideToUtf8(value);
}

}  // namespace qv
