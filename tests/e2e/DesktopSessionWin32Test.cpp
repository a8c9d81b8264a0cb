// qvplay's real window on Windows at the session's end: what must be kept is written before the
// window answers WM_ENDSESSION, whatever the player was doing, and a logoff is never held up.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "CLASS/SYSTEM/WideText.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct Found {
  DWORD pid = 0;
  const wchar_t* className = nullptr;
  HWND window = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (pid != found->pid || !IsWindowVisible(window) || wcscmp(name, found->className) != 0) {
    return TRUE;
  }
  found->window = window;
  return FALSE;
}

// The shown top-level window of that class that the process owns, waited for up to a minute.
HWND AwaitWindow(DWORD pid, const wchar_t* className) {
  Found found{pid, className};
  for (int i = 0; i < 600 && found.window == nullptr; ++i) {
    EnumWindows(&Match, reinterpret_cast<LPARAM>(&found));
    if (found.window == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return found.window;
}

// What the player does before it answers, as the system sends it; false when it does not answer.
bool Send(HWND window, UINT message, WPARAM wParam, LRESULT& answer) {
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, message, wParam, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000,
                          &result) == 0) {
    return false;
  }
  answer = static_cast<LRESULT>(result);
  return true;
}

class DesktopSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // One player at a time: a second copy finds the first one's instance guard and ends, and
    // ctest runs these tests side by side.
    turn_ = CreateMutexW(nullptr, FALSE, L"qvtest-qvplay-window");
    ASSERT_NE(turn_, nullptr);
    const DWORD waited = WaitForSingleObject(turn_, 300000);
    ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << "no turn within 5 min";
    // The guard of a player that has just ended can outlive its process for a moment.
    for (int i = 0; i < 300; ++i) {
      const HANDLE guard = OpenMutexW(SYNCHRONIZE, FALSE, L"vns110");
      if (guard == nullptr) break;
      CloseHandle(guard);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    qvtest::WriteFile(game_ / "Script/0000.vns", "\r\n");
    std::wstring line = L"\"" + Utf8ToWide(QVPLAY_PATH) + L"\" --save-dir \"" + saves_.wstring() +
                        L"\" \"" + game_.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process_));
    window_ = AwaitWindow(process_.dwProcessId, L"vns110");
    ASSERT_NE(window_, nullptr) << "no window within a minute";
    // What the start wrote is gone: what is there later, the session's end wrote.
    fs::remove(saves_ / "System.ini");
    fs::remove(saves_ / "save000.dat");
  }
  void TearDown() override {
    if (process_.hProcess != nullptr) {
      // Ended, not just told to end: the next player must not find this one's guard.
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 30000);
      }
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
      process_ = {};
    }
    if (turn_ != nullptr) {
      ReleaseMutex(turn_);
      CloseHandle(turn_);
      turn_ = nullptr;
    }
  }
  bool Written() const {
    std::error_code ec;
    return fs::exists(saves_ / "System.ini") && fs::file_size(saves_ / "save000.dat", ec) == 36256u;
  }
  // The exit code once the process has ended, within half a minute; -1 while it runs.
  int ExitCode(DWORD waitMs = 30000) const {
    if (WaitForSingleObject(process_.hProcess, waitMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

  qvtest::TempDir dir_;
  fs::path game_ = dir_ / "game";
  fs::path saves_ = dir_ / "saves";
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  HANDLE turn_ = nullptr;
};

TEST_F(DesktopSession, TheSessionsEndWritesBothFilesBeforeTheWindowAnswers) {
  // The player at play, or asking whether to close (the box's answer comes too late to count).
  for (const bool askingToClose : {false, true}) {
    SCOPED_TRACE(askingToClose ? "asking whether to close" : "at play");
    if (askingToClose) {
      TearDown();
      SetUp();
      PostMessageW(window_, WM_CLOSE, 0, 0);
      ASSERT_NE(AwaitWindow(process_.dwProcessId, L"#32770"), nullptr) << "no question asked";
    }
    LRESULT answer = 0;
    ASSERT_TRUE(Send(window_, WM_QUERYENDSESSION, 0, answer));
    EXPECT_EQ(answer, TRUE) << "the logoff is never held up";
    ASSERT_TRUE(Send(window_, WM_ENDSESSION, TRUE, answer));
    EXPECT_TRUE(Written()) << "by the time the window answered";
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(ExitCode(), 0);
  }
}

TEST_F(DesktopSession, ALogoffCancelledByAnotherProgramLeavesThePlayerPlaying) {
  LRESULT answer = 0;
  ASSERT_TRUE(Send(window_, WM_QUERYENDSESSION, 0, answer));
  ASSERT_TRUE(Send(window_, WM_ENDSESSION, FALSE, answer));
  EXPECT_EQ(ExitCode(1000), -1) << "still running";
  EXPECT_FALSE(fs::exists(saves_ / "System.ini"));
  // It ends as before once the session really ends.
  ASSERT_TRUE(Send(window_, WM_ENDSESSION, TRUE, answer));
  EXPECT_TRUE(Written());
  EXPECT_EQ(ExitCode(), 0);
}

}  // namespace
}  // namespace qv
