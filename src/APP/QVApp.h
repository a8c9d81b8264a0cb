// QVApp: the application object that owns the main window, its message loop and window
// procedure, and the game object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "APP/QVMenu.h"
#include "CLASS/SYSTEM/QVString.h"
#include "GAME/DevOverlay.h"
#include "GAME/QVGame.h"
#include "PLATFORM/Platform.h"

namespace qv {

class QVApp {
 public:
  QVApp() = default;
  ~QVApp();
  QVApp(const QVApp&) = delete;
  QVApp& operator=(const QVApp&) = delete;

  // Creates the window with a Shift-JIS title, starts the engine up inside it, shows it and runs
  // the message loop, ticking the game whenever the queue is empty. Returns the Quit message's
  // exit code, or 0 when the window cannot be created.
  int Run(const char* title);
  // The window procedure: routes one message to its handler. Messages that arrive after the
  // window was destroyed are dropped.
  void WindowProc(const Message& message);

  // Asks "終了しますか？"; on OK closes the window (CloseWindow with exit code 0).
  void OnClose();
  // The close without a question: OnDestroy, then destroys the window and sets
  // timing.quitRequested. Once the window is gone it does nothing.
  void CloseWindow(int exitCode);
  // Start-up, in order: paths with the load buffer and variable store, joypad, random seed,
  // screen, sound, timer resolution, the game's start-up.
  void OnCreate();
  // Writes what must be kept, leaves full screen and posts Quit with the exit code (1 in place of
  // 0 when the settings or the global data could not be written); the objects themselves are
  // released when the message loop has ended.
  void OnDestroy(int exitCode = 0);
  // F1 switches the display mode; PageUp and PageDown set their latches.
  void OnKeyDown(Key key);
  void OnCommand(int id);
  void OnMouseMove(int32_t x, int32_t y);

  int32_t menuBarHeight = 0;
  uint8_t menuShown = 0;
  uint8_t smallScreen = 0;  // the desktop is at most 640x480
  QVGame game;
  DevOverlay devOverlay;              // F8 in the author's mode
  std::optional<StartPoint> startAt;  // set before Run: a new game there instead of the intro
  std::string notice;  // set before Run: a note (UTF-8) shown on the window once it is shown
  std::string translationPath;        // set before Run: the catalogue --translation names
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  uint8_t fullScreen = 0;

 private:
  void ComputeWindowSize();
  int MessageLoop();
  void ReleaseEngine();
  void ShowVersion();
  // Opens the save folder in the file manager, or names it in a box when that cannot be done.
  void OpenDataFolder();
  // Greys the 機能 items that cannot act now, telling the host only of changes.
  void UpdateMenuItems();

  bool windowDestroyed_ = false;
  std::vector<bool> itemsEnabled_;  // as last told to the host, per item of UpdateMenuItems
};

// The one application object while Run is active; the window procedure reaches it through this.
extern QVApp* theApp;

}  // namespace qv
