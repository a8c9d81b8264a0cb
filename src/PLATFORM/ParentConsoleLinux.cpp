// The program's own streams on Linux, and whether a terminal shows them.
#include <unistd.h>

#include "PLATFORM/ParentConsole.h"

namespace qv {

bool PrintForUser(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  return isatty(STDIN_FILENO) != 0 || isatty(STDERR_FILENO) != 0;
}

}  // namespace qv
