// The stream itself on Linux: a program started from a terminal writes to it already.
#include "PLATFORM/ParentConsole.h"

namespace qv {

std::FILE* ParentConsoleStream(std::FILE* stream) { return stream; }

}  // namespace qv
