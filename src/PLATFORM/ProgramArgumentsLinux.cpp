// The command line as the system passes it: already bytes of the file system's UTF-8.
#include "PLATFORM/ProgramArguments.h"

namespace qv {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace qv
