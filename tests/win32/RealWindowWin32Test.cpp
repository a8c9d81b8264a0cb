// The player's real Win32 window: it opens with the game's menu bar, shows the same title picture
// as a headless run, and closes after the exit question is answered.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "PLATFORM/PngFile.h"
#include "support/DemoGame.h"
#include "support/TestSupport.h"

namespace qvtest {
namespace {

using namespace std::chrono_literals;

// Starts the player as a separate process and drives its real window from outside through the
// Win32 API. A headless run first produces the title picture that serves as the reference. The
// test then finds the window by process id and class name, checks menu and client size, and
// captures the client area until it equals the reference. Last it posts a close request, confirms
// the dialog that appears and waits for the process to end. Waiting is done by polling with
// limits, since the other process gives no signal when it is ready.
std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// The window's client area as RGBA, read back from its device context.
qv::RgbaImage Capture(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int w = client.right;
  const int h = client.bottom;
  qv::RgbaImage image;
  // A window without a client area gives an image with no pixels filled in, before any device
  // context has been taken.
  if (w <= 0 || h <= 0) return image;
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height asks for rows from top to bottom, the order the RGBA image uses; a positive
  // one would turn the picture upside down.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // GDI may batch its drawing, so the copy has to be completed before the bitmap's memory is read
  // directly.
  GdiFlush();
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h * 4);
  const auto* bgra = static_cast<const uint8_t*>(bits);
  // Rows of 32-bit pixels need no padding, so one running index covers the picture. GDI stores
  // blue first, hence bytes 0 and 2 are exchanged, and alpha is set to opaque because the copy
  // gives no meaningful value for it.
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    image.pixels[4 * i] = bgra[4 * i + 2];
    image.pixels[4 * i + 1] = bgra[4 * i + 1];
    image.pixels[4 * i + 2] = bgra[4 * i];
    image.pixels[4 * i + 3] = 255;
  }
  // The bitmap must be deselected before it is deleted, and the memory context is deleted before
  // the window's own is given back.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return image;
}

// Passed through the LPARAM of EnumWindows: the caller sets the process to look for, and the
// callback fills in the window, which stays null if none matches.
struct FoundWindow {
  DWORD process = 0;
  HWND window = nullptr;
};

// Called for one top-level window after another. Returning FALSE ends the enumeration at the first
// match, so a later window cannot replace it.
BOOL CALLBACK FindOfProcess(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<FoundWindow*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (owner == found->process && IsWindowVisible(window) && std::wstring(name) == L"vns110") {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

// The exit question's box of the process, once it is shown.
BOOL CALLBACK FindDialog(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<FoundWindow*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  // "#32770" is the class name Windows gives its standard dialog boxes, message boxes included.
  if (owner == found->process && IsWindowVisible(window) && std::wstring(name) == L"#32770") {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

// Reads an item by its position and keeps the '&' that marks the access key. The buffer starts
// zeroed, so a failed call yields an empty string.
std::wstring MenuText(HMENU menu, int index) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(index), text, 128, MF_BYPOSITION);
  return text;
}

TEST(RealWindow, ShowsTheTitleWithTheMenuBarAndAsksBeforeClosing) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display for Wine's windows";
  TempDir dir;
  ASSERT_TRUE(CopyDemoGame(dir / "game"));
  // The title as the headless player draws it, text and all, on the same glyphs.
  const ProcessResult headless =
      RunProcess(QVPLAY_PATH, {"--headless", "--run-ms", "8600", "--screenshot-at",
                               "8500:" + (dir / "title.png").string(), "--save-dir",
                               (dir / "headless-saves").string(), (dir / "game").string()});
  // The screenshot is due at 8500 ms and the run lasts until 8600 ms, so a successful run has
  // passed the moment of the picture.
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  qv::RgbaImage title;
  ASSERT_TRUE(qv::ReadPng((dir / "title.png").string(), title));

  std::filesystem::create_directories(dir / "saves");
  // The paths are quoted because they may contain spaces. The string is not const, since
  // CreateProcessW may write into the command line it is given.
  std::wstring commandLine = L"\"" + Wide(QVPLAY_PATH) + L"\" --save-dir \"" +
                             (dir / "saves").wstring() + L"\" \"" + (dir / "game").wstring() +
                             L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  FoundWindow found{process.dwProcessId, nullptr};
  // Up to 200 tries 100 ms apart, about 20 seconds for the player to start and show its window.
  for (int i = 0; i < 200 && found.window == nullptr; ++i) {
    EnumWindows(&FindOfProcess, reinterpret_cast<LPARAM>(&found));
    if (found.window == nullptr) std::this_thread::sleep_for(100ms);
  }
  ASSERT_NE(found.window, nullptr) << "no window of class vns110";
  const HWND window = found.window;

  HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr) << "the menu bar is attached in the window";
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(MenuText(bar, 1), L"画面切り替え(&S)");
  EXPECT_EQ(MenuText(bar, 2), L"終了(&X)");

  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);

  // The logo and the title's entrance take about eight seconds; the window then holds still.
  std::optional<PixelDifference> difference = PixelDifference{};
  qv::RgbaImage shot;
  // The difference starts out set so that the loop is entered, and it becomes empty once a capture
  // equals the title. Sixty rounds of 500 ms allow about 30 seconds.
  for (int i = 0; i < 60 && difference; ++i) {
    std::this_thread::sleep_for(500ms);
    shot = Capture(window);
    difference = FirstDifference(shot, title, true);
  }
  const std::filesystem::path evidence = TestOutputFolder();
  // The last capture is saved before the check, so the picture is there to look at when the check
  // fails.
  std::filesystem::create_directories(evidence);
  (void)qv::WritePng((evidence / "window.png").string(), shot);
  // The streamed message is evaluated on failure alone, which is when the optional holds a value
  // to describe.
  EXPECT_FALSE(difference) << Describe(*difference) << "; the window's picture is in "
                           << (evidence / "window.png").string();

  // Posted and not sent: a sent message would block this thread while the player waits in its
  // modal question.
  PostMessageW(window, WM_CLOSE, 0, 0);
  FoundWindow box{process.dwProcessId, nullptr};
  for (int i = 0; i < 100 && box.window == nullptr; ++i) {
    std::this_thread::sleep_for(100ms);
    EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&box));
  }
  ASSERT_NE(box.window, nullptr) << "closing asks first";
  // Has the same effect as pressing the dialog's OK button.
  PostMessageW(box.window, WM_COMMAND, IDOK, 0);
  const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
  // A player that does not end within 20 seconds is stopped here, so that it does not outlive the
  // test.
  if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  // Starts as a failure value, so a failed query cannot pass for a clean exit.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The results are checked after the handles are closed, so a failed expectation does not affect
  // the cleanup.
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the player ends once the question is answered";
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(std::filesystem::exists(dir / "saves" / "System.ini")) << "settings written at exit";
}

}  // namespace
}  // namespace qvtest
