// qvplay started from a console on Windows: its help and its refusals show in that console, in
// every character, with the prompt after them; started without one, a refusal shows in a box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "CLASS/SYSTEM/WideText.h"

namespace qv {
namespace {

// Everything the console's screen buffer shows, its rows joined.
std::string ConsoleText() {
  HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::string text;
  if (GetConsoleScreenBufferInfo(screen, &info)) {
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    std::wstring wide(cells, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, wide.data(), cells, COORD{0, 0}, &read);
    wide.resize(read);
    text = WideToUtf8(wide);
  }
  CloseHandle(screen);
  return text;
}

// Starts the player detached: a windowed program gets no console of its own, and no handles of
// this one, as from a command prompt without redirection or from the desktop.
bool StartDetached(const std::wstring& arguments, PROCESS_INFORMATION& process) {
  std::wstring line = L"\"" + Utf8ToWide(QVPLAY_PATH) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process) != 0;
}

DWORD Finish(PROCESS_INFORMATION& process) {
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 127;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

DWORD RunInConsole(const std::wstring& arguments) {
  PROCESS_INFORMATION process{};
  return StartDetached(arguments, process) ? Finish(process) : 127;
}

// Takes the Enters waiting in the console's input; the player gives one after its text.
int TakeEnters() {
  HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  int enters = 0;
  DWORD waiting = 0;
  while (GetNumberOfConsoleInputEvents(input, &waiting) && waiting > 0) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN) {
      ++enters;
    }
  }
  CloseHandle(input);
  return enters;
}

TEST(ParentConsole, HelpAndRefusalsShowInTheConsoleThePlayerWasStartedFrom) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  (void)TakeEnters();
  EXPECT_EQ(RunInConsole(L"--help"), 0u);
  EXPECT_NE(ConsoleText().find("usage: qvplay [options] [GAME_DIR]"), std::string::npos);
  EXPECT_EQ(TakeEnters(), 1) << "the prompt comes back below the text";
  EXPECT_EQ(RunInConsole(L"--no-such-option"), 2u);
  EXPECT_NE(ConsoleText().find("qvplay: unknown option '--no-such-option'"), std::string::npos)
      << ConsoleText();
  // Every character as it is, whatever the console's code page.
  EXPECT_EQ(RunInConsole(L"C:\\\x30b2\x30fc\x30e0"), 2u);
  EXPECT_NE(ConsoleText().find("'C:\\ゲーム' is not a directory"), std::string::npos)
      << ConsoleText();
  FreeConsole();
}

// The box of a process: its caption and the texts of its static controls.
struct Box {
  HWND window = nullptr;
  std::string caption;
  std::string text;
};

Box FindBox(DWORD processId) {
  struct Search {
    DWORD processId;
    Box box;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (owner != s.processId || std::wstring(name) != L"#32770" || !IsWindowVisible(window)) {
          return TRUE;
        }
        s.box.window = window;
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        s.box.caption = WideToUtf8(caption);
        EnumChildWindows(
            window,
            [](HWND child, LPARAM text) -> BOOL {
              wchar_t kind[16] = {};
              GetClassNameW(child, kind, 16);
              if (_wcsicmp(kind, L"Static") == 0) {
                wchar_t line[512] = {};
                GetWindowTextW(child, line, 512);
                *reinterpret_cast<std::string*>(text) += WideToUtf8(line);
              }
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&s.box.text));
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.box;
}

TEST(ParentConsole, WithoutAConsoleARefusalShowsABoxWithTheSameWords) {
  FreeConsole();
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartDetached(L"--no-such-option", process));
  Box box;
  for (int i = 0; i < 300 && box.window == nullptr; ++i) {
    Sleep(100);
    box = FindBox(process.dwProcessId);
  }
  ASSERT_NE(box.window, nullptr) << "no box within 30 s";
  EXPECT_EQ(box.caption, "qvplay");
  EXPECT_NE(box.text.find("qvplay: unknown option '--no-such-option' (see qvplay --help)"),
            std::string::npos)
      << box.text;
  PostMessageW(box.window, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(Finish(process), 2u);
}

}  // namespace
}  // namespace qv
