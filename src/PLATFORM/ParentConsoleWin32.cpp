// The parent's console through AttachConsole, written through a stream of its own.
#include <windows.h>

#include "PLATFORM/ParentConsole.h"

namespace qv {

namespace {

// A handle the starting program gave: a file, a pipe or a device other than a console. A
// windowed program started from a console without redirection has none.
bool Redirected(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE: return true;
    case FILE_TYPE_CHAR: return GetConsoleMode(handle, &mode) == 0;  // NUL, a serial port
    default: return false;
  }
}

}  // namespace

std::FILE* ParentConsoleStream(std::FILE* stream) {
  if (Redirected(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) return stream;
  static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return stream;
  // A windowed program's own streams lead nowhere, and not every run time reopens them: one on
  // the console serves both, flushed as the program exits.
  static std::FILE* const console = std::fopen("CONOUT$", "w");
  return console != nullptr ? console : stream;
}

}  // namespace qv
