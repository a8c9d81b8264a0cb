// qvplay started from a console on Windows: its help and its refusals show in that console.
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

// The player started from a console without redirection, as from a command prompt.
DWORD RunInConsole(const std::wstring& arguments) {
  std::wstring line = L"\"" + Utf8ToWide(QVPLAY_PATH) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Detached: a windowed program gets no console of its own, and no handles of this one.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      nullptr, &startup, &process)) {
    return 127;
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 127;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(ParentConsole, HelpAndRefusalsShowInTheConsoleThePlayerWasStartedFrom) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  EXPECT_EQ(RunInConsole(L"--help"), 0u);
  EXPECT_NE(ConsoleText().find("usage: qvplay [options] [GAME_DIR]"), std::string::npos);
  EXPECT_EQ(RunInConsole(L"--no-such-option"), 2u);
  EXPECT_NE(ConsoleText().find("qvplay: unknown option '--no-such-option'"), std::string::npos)
      << ConsoleText();
  FreeConsole();
}

}  // namespace
}  // namespace qv
