// The console a windowed program was started from, for its help and its refusals.
#pragma once

#include <cstdio>

namespace qv {

// Where a program without a console of its own prints its help or a refused command line before
// it ends: stdout or stderr as given, unless, on Windows, it leads nowhere and the program that
// started this one (a command prompt) has a console; then a stream on that console. Output
// redirected to a file, a pipe or a device stays there.
std::FILE* ParentConsoleStream(std::FILE* stream);

}  // namespace qv
