// The SDL backend: a real, resizable window with a drawn menu bar above the 640x480 picture,
// which is scaled with its aspect kept (whole steps unless free scaling is set) and letterboxed;
// SDL events as the engine's messages with the pointer mapped back to picture pixels, the
// keyboard and first gamepad, message boxes and the audio device.
#pragma once

#include <memory>
#include <string>

#include "PLATFORM/LabelFace.h"
#include "PLATFORM/Platform.h"

namespace qv {

class SdlPlatform final : public Platform {
 public:
  // The drawn menu bar's labels come from the face, which outlives the platform.
  explicit SdlPlatform(LabelFace& labels);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Starts SDL's video, keyboard and gamepad parts; false with SDL's reason. A mapping file named
  // by SDL_GAMECONTROLLERCONFIG_FILE in the environment is read by SDL as it starts.
  [[nodiscard]] bool Open(std::string& error);
  // Teaches SDL the controllers of a gamecontrollerdb.txt file, once Open has succeeded; nothing
  // when there is no such file. False, with SDL's reason, when the file cannot be read as one.
  [[nodiscard]] bool AddControllerMappings(const std::string& pathUtf8, std::string& error);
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
  bool ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                      MessageBoxKind kind) override;
  void ShowNotice(const std::string& textUtf8, uint32_t ms = kNoticeMs) override;
  void SetClipboardText(const std::string& textUtf8) override;
  void Speak(const std::string& textUtf8, const std::string& language) override;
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
  struct State;  // keeps SDL's types out of this header
  std::unique_ptr<State> state_;
};

}  // namespace qv
