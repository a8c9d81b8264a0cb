// The parent's console through AttachConsole, written in UTF-16; redirected streams as bytes.
#include <windows.h>

#include "CLASS/SYSTEM/WideText.h"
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

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// The command prompt printed its prompt when this program started; an Enter makes it print one
// again below the text.
void PressEnter() {
  HANDLE input = OpenConsole(L"CONIN$");
  if (input == INVALID_HANDLE_VALUE) return;
  INPUT_RECORD keys[2]{};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0 ? TRUE : FALSE;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  WriteConsoleInputW(input, keys, 2, &written);
  CloseHandle(input);
}

}  // namespace

bool PrintForUser(std::FILE* stream, const std::string& text) {
  if (Redirected(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
    return true;
  }
  static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return false;
  HANDLE screen = OpenConsole(L"CONOUT$");
  if (screen == INVALID_HANDLE_VALUE) return false;
  // The console wants its lines ended by CR LF; the text has LF alone.
  std::wstring wide;
  for (const wchar_t c : Utf8ToWide(text)) {
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  DWORD written = 0;
  const bool ok =
      WriteConsoleW(screen, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
  CloseHandle(screen);
  if (ok) PressEnter();
  return ok;
}

}  // namespace qv
