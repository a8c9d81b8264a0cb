// The wide command line, split as the C run time splits it, in UTF-8.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "CLASS/SYSTEM/WideText.h"
#include "PLATFORM/ProgramArguments.h"

namespace qv {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(WideToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace qv
