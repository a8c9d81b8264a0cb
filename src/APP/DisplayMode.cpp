// Switching between the windowed, full-screen and popup modes.
#include "APP/DisplayMode.h"

#include "APP/QVApp.h"
#include "APP/QVMenu.h"
#include "APP/TranslationChoice.h"
#include "PLATFORM/Platform.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

void ShowMenuBar(QVApp& app, bool shown) {
  Host().ShowMenuBar(shown);
  app.menuShown = shown ? 1 : 0;
}

}  // namespace

void ToggleFullScreen(QVApp& app) {
  if (app.fullScreen == 0) {
    if (Host().EnterFullScreen()) app.fullScreen = 1;
    return;
  }
  Host().LeaveFullScreen();
  app.fullScreen = 0;
}

void SwitchDisplayMode(QVApp& app) {
  if (app.smallScreen != 0) return;
  ToggleFullScreen(app);
  if (app.fullScreen != 0) {
    ShowMenuBar(app, false);
    return;
  }
  display.presentOffset = 0;
  ShowMenuBar(app, true);
}

void SetUpMenu(QVApp& app) {
  std::vector<MenuItem> bar = QVMenu();
  // The language menu stands before the display mode and exit items, when there is one.
  const std::vector<MenuItem> languages = LanguageMenu();
  bar.insert(bar.end() - 2, languages.begin(), languages.end());
  Host().SetMenuBar(bar);
  if (app.screenWidth > kPictureWidth && app.screenHeight > kPictureHeight) {
    ShowMenuBar(app, true);
    app.smallScreen = 0;
    return;
  }
  // A popup covering a desktop this small is what the host's full screen gives; the game's own
  // full-screen flag stays off.
  (void)Host().EnterFullScreen();
  ShowMenuBar(app, false);
  app.smallScreen = 1;
}

void AutoHideMenuBar(QVApp& app, int32_t y) {
  if (app.fullScreen == 0 && app.smallScreen == 0) return;
  if (app.menuShown != 0) {
    display.presentOffset = 0;
    ShowMenuBar(app, false);
  } else if (y <= 0) {
    display.presentOffset = app.menuBarHeight;
    ShowMenuBar(app, true);
  }
}

}  // namespace qv
