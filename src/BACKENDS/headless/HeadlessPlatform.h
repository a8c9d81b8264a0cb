// The headless backend: no window or device, a virtual clock, input from an event file, and the
// picture, trace and sound captured; the same inputs always give the same outputs.
#pragma once

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BACKENDS/common/AsyncKeys.h"
#include "BACKENDS/common/WindowPicture.h"
#include "BACKENDS/headless/EventFile.h"
#include "BACKENDS/headless/HeadlessAudio.h"
#include "PLATFORM/Platform.h"

namespace qv {

struct HeadlessOptions {
  std::vector<HeadlessEvent> events;  // from LoadEventFile or ParseEventFile
  std::string screenshotDir;          // screenshots are relative to it; empty: the current folder
  std::string tracePath;              // empty: no trace file
  std::string audioPath;              // empty: the sound is not captured
  std::vector<HeadlessEvent> screenshotsAt;  // --screenshot-at, merged with the events
  std::string finalScreenshot;               // --screenshot: written when the window is destroyed
  // The back buffer that screenshots show; null, or a null result: the window's picture.
  std::function<const uint16_t*(int& pitch)> backBuffer;
  // Called after each screenshot with its UTF-8 path, to write a file beside it; false: it could
  // not.
  std::function<bool(const std::string& picturePath)> besideScreenshot;
  uint32_t runMs = 600000;      // the run is ended like "quit" at this virtual time
  uint32_t audioWaitMs = 5000;  // real time the device waits for the streaming thread
  int desktopWidth = 1920;
  int desktopHeight = 1080;
};

// The clock starts at 0 and moves only when the engine sleeps, by 1 ms per present and by 1 ms
// per poll that finds no message (unless the engine slept since the previous poll, so that a
// frame wait that sleeps lasts exactly its time), so every wait ends. A wait for a message sleeps
// 1 ms and then on until a message is queued or its deadline. Events are delivered when the
// clock reaches their time. A run that has not ended a minute after its end time is stopped with
// exit code 3.
class HeadlessPlatform : public Platform {
 public:
  static constexpr uint32_t kGraceMs = 60000;
  static constexpr int kMenuBarHeight = 20;  // as tall as the real window's strip

  HeadlessPlatform() = default;
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // Takes the options and opens the trace and sound files; false with a message.
  [[nodiscard]] bool Open(HeadlessOptions options, std::string& error);
  // Writes out the sound and closes the trace; false when an output could not be written
  // (screenshots included).
  [[nodiscard]] bool Finish();
  // The window's picture, 640x480 RGB565.
  const std::vector<uint16_t>& Picture() const { return picture_.Pixels(); }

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
  bool LocalTime(std::tm& out) override;
  void SleepMs(uint32_t ms) override;
  bool ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                      MessageBoxKind kind) override;
  // Traces the note ("notice") and the folder ("openfolder") instead of showing them.
  void ShowNotice(const std::string& textUtf8, uint32_t ms = kNoticeMs) override;
  bool OpenFolder(const std::string& pathUtf8) override;
  // Both traced, so tests read what a reader's tool would get: clipboard and speech events.
  void SetClipboardText(const std::string& textUtf8) override;
  void Speak(const std::string& textUtf8, const std::string& language) override;
  void SetMenuBar(const std::vector<MenuItem>& items) override;
  void ShowMenuBar(bool shown) override;
  void CheckMenuItem(int id, bool checked) override;
  bool IsMenuItemChecked(int id) override;
  int MenuBarHeight() override;
  void DesktopSize(int& width, int& height) override;
  bool EnterFullScreen() override;
  void LeaveFullScreen() override;
  bool OpenAudio(std::function<void()> onBufferDone) override;
  void QueueAudio(const int16_t* samples, size_t frames) override;
  void ResetAudio() override;
  void CloseAudio() override;
  uint64_t AudioFramesPlayed() override;

 private:
  void Advance(uint32_t ms);
  void EmptyPoll();
  void DeliverDue();
  void Deliver(const HeadlessEvent& event);
  void DeliverPad(const HeadlessEvent& event);
  void Post(MessageId id, int32_t x = 0, int32_t y = 0, int32_t value = 0);
  void TakeScreenshot(const std::string& name);
  void TakeFinalScreenshot();
  void WriteTraceLine(const std::string& line);

  HeadlessOptions options_;
  std::atomic<uint32_t> now_{0};  // read by the streaming thread's traces
  bool sleptSincePoll_ = false;
  size_t nextEvent_ = 0;
  std::deque<Message> messages_;
  AsyncKeys keys_;
  // The joypad, one bit per PadInput: held, and pressed since the previous reading. It counts as
  // connected from its first event on.
  bool padConnected_ = false;
  uint32_t padHeld_ = 0;
  uint32_t padPressed_ = 0;
  std::optional<bool> nextAnswer_;
  bool answerOkAlways_ = false;  // after quit
  WindowPicture picture_;
  std::map<int, bool> menuChecks_;
  bool menuShown_ = false;
  bool windowShown_ = false;
  bool failed_ = false;
  bool finalTaken_ = false;
  std::mutex traceMutex_;
  std::FILE* traceFile_ = nullptr;
  HeadlessAudio audio_;
};

}  // namespace qv
