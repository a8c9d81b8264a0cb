// PresentRecorder: a test platform that records what the engine presents and keeps a virtual
// clock; it does nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "PLATFORM/Platform.h"

namespace qvtest {

class PresentRecorder : public qv::Platform {
 public:
  struct Call {
    const uint16_t* pixels;
    int pitch, srcX, srcY, w, h, dstX, dstY;
  };
  // Installs itself as the host for its lifetime.
  PresentRecorder() { qv::SetHost(this); }
  ~PresentRecorder() override { qv::SetHost(nullptr); }

  std::vector<Call> presents;
  // The clock: NowMs reads now; each TakeMessage (one pump round) adds pumpStepMs and then runs
  // onPump, and each sleep adds its time.
  uint32_t now = 0;
  uint32_t pumpStepMs = 0;
  std::function<void()> onPump;

  void Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h, int dstX,
               int dstY) override {
    presents.push_back({pixels, pitch, srcX, srcY, w, h, dstX, dstY});
  }

  bool CreateMainWindow(const std::string&) override { return true; }
  void SetWindowTitle(const std::string&) override {}
  void ShowMainWindow() override {}
  void DestroyMainWindow() override {}
  bool HasMessage() override { return false; }
  bool TakeMessage(qv::Message&) override {
    now += pumpStepMs;
    if (onPump) onPump();
    return false;
  }
  void PostQuit(int) override {}
  int AsyncKeyState(qv::Key) override { return 0; }
  bool ReadJoystick(qv::JoystickReading&) override { return false; }
  uint32_t NowMs() override { return now; }
  void SleepMs(uint32_t ms) override { now += ms; }
  bool ShowMessageBox(const std::string&, const std::string&, qv::MessageBoxKind) override {
    return true;
  }
  void SetMenuBar(const std::vector<qv::MenuItem>&) override {}
  void ShowMenuBar(bool) override {}
  void CheckMenuItem(int, bool) override {}
  bool IsMenuItemChecked(int) override { return false; }
  int MenuBarHeight() override { return 0; }
  void DesktopSize(int& width, int& height) override { width = height = 0; }
  bool EnterFullScreen() override { return false; }
  void LeaveFullScreen() override {}
  bool OpenAudio(std::function<void()>) override { return false; }
  void QueueAudio(const int16_t*, size_t) override {}
  void ResetAudio() override {}
  void CloseAudio() override {}
  uint64_t AudioFramesPlayed() override { return 0; }
};

}  // namespace qvtest
