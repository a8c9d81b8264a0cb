// The Win32 backend: a window of class "vns110" with the game's real menu bar, the 640x480
// RGB565 picture drawn with StretchDIBits (scaled with its aspect kept, whole steps unless free
// scaling is set), window messages as the engine's messages, GetAsyncKeyState, the winmm
// joystick, MessageBoxW, timeGetTime and Sleep, borderless full screen and waveOut.
#pragma once

#include <memory>
#include <string>

#include "PLATFORM/Platform.h"

namespace qv {

class Win32Platform final : public Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // Per-monitor DPI awareness, the 1 ms timer resolution and the window class; false with the
  // reason when the class cannot be registered.
  [[nodiscard]] bool Open(std::string& error);
  // A box for a start refused before there is a window, whoever started the program; false when
  // it cannot be shown.
  static bool ShowBoxWithoutWindow(const std::string& textUtf8, const std::string& captionUtf8);

  bool CreateMainWindow(const std::string& titleUtf8) override;
  void SetWindowTitle(const std::string& titleUtf8) override;
  void ShowMainWindow() override;
  void DestroyMainWindow() override;
  void Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h, int dstX,
               int dstY) override;
  bool HasMessage() override;
  bool TakeMessage(Message& out) override;
  void PostQuit(int code) override;
  void WaitMessage(uint32_t deadlineMs) override;
  int AsyncKeyState(Key key) override;
  bool ReadJoystick(JoystickReading& out) override;
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  void SetClipboardText(const std::string& textUtf8) override;
  void Speak(const std::string& textUtf8, const std::string& language) override;
  bool ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                      MessageBoxKind kind) override;
  void ShowNotice(const std::string& textUtf8, uint32_t ms = kNoticeMs) override;
  void SetMenuBar(const std::vector<MenuItem>& items) override;
  void ShowMenuBar(bool shown) override;
  void CheckMenuItem(int id, bool checked) override;
  bool IsMenuItemChecked(int id) override;
  void EnableMenuItem(int id, bool enabled) override;
  int MenuBarHeight() override;
  void DesktopSize(int& width, int& height) override;
  bool EnterFullScreen() override;
  void LeaveFullScreen() override;
  bool GetWindowScale(WindowScale& out) override;
  void SetWindowScale(const WindowScale& scale) override;
  bool OpenAudio(std::function<void()> onBufferDone) override;
  void QueueAudio(const int16_t* samples, size_t frames) override;
  void ResetAudio() override;
  void CloseAudio() override;
  uint64_t AudioFramesPlayed() override;

 private:
  struct State;  // keeps the Windows headers out of this one
  std::unique_ptr<State> state_;
};

}  // namespace qv
