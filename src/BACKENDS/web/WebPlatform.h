// The web backend: the engine runs on a thread of its own beside the page, whose script draws the
// picture on a canvas at each animation frame, shows the menu bar as HTML, turns mouse, touch,
// keyboard and gamepad into the engine's messages and plays the mixer's buffers through Web
// Audio. The page calls in through the exported qv_web_* functions.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "BACKENDS/common/AsyncKeys.h"
#include "PLATFORM/Platform.h"

namespace qv {

class WebPlatform final : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // Hands the page the picture it draws; there is nothing that can fail.
  [[nodiscard]] bool Open(std::string& error);
  // A start refused before there is a picture: the words on the page, where the picture would be.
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
  bool ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                      MessageBoxKind kind) override;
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

  // What the page reports, from its own thread.
  void Post(const Message& message);
  void KeyChange(Key key, bool down);
  void Joystick(bool connected, const JoystickReading& reading);
  void AudioBufferDone(uint32_t generation, uint32_t frames);

 private:
  // Sends the menu bar as it stands to the page.
  void SendMenu();
  MenuItem* FindItem(int id);

  std::mutex mutex_;  // guards everything the page's thread reaches
  std::condition_variable arrived_;
  std::deque<Message> messages_;
  AsyncKeys keys_;
  bool joystickConnected_ = false;
  JoystickReading joystick_;
  uint32_t buttonsPressed_ = 0;
  std::function<void()> onBufferDone_;
  uint64_t framesPlayed_ = 0;
  uint32_t audioGeneration_ = 0;
  std::vector<MenuItem> menu_;
  bool menuShown_ = true;
  WindowScale scale_;
  // The picture the page draws, and whether it changed since the page last drew it.
  std::vector<uint16_t> picture_;
  int32_t pictureChanged_ = 0;
};

}  // namespace qv
