// The display modes: the picture stays in place under the menu bar that shows in full screen,
// and the menu is set up for the desktop's size.
#include <gtest/gtest.h>

#include "APP/DisplayMode.h"
#include "APP/QVApp.h"
#include "RUNTIME/Present.h"
#include "support/AppTestHost.h"

namespace qv {
namespace {

class DisplayModeTest : public qvtest::AppTest {
 protected:
  void TearDown() override {
    app_.reset();
    AppTest::TearDown();
  }
  QVApp& StartApp(HeadlessOptions options = {}) {
    Start("", options);
    app_ = std::make_unique<QVApp>();
    theApp = app_.get();
    app_->menuBarHeight = host().MenuBarHeight();
    app_->screenWidth = options.desktopWidth;
    app_->screenHeight = options.desktopHeight;
    return *app_;
  }
  // Hands every waiting message to the window procedure.
  void Dispatch() {
    Message m;
    while (host().TakeMessage(m)) app_->WindowProc(m);
  }

  std::unique_ptr<QVApp> app_;
};

TEST_F(DisplayModeTest, UnderTheShownBarThePictureKeepsItsPlace) {
  QVApp& app = StartApp();
  SetUpMenu(app);
  host().ShowMainWindow();
  std::vector<uint16_t> back(640 * 480);
  for (int y = 0; y < 480; ++y) std::fill_n(back.begin() + y * 640, 640, static_cast<uint16_t>(y));
  SetBackBuffer({back.data(), 640, 640, 480});
  Dispatch();
  const std::vector<uint16_t>& picture = host().Picture();
  app.WindowProc(Message{MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::F1)});
  app.WindowProc(Message{MessageId::MouseMove, 50, 0});
  ASSERT_EQ(app.menuShown, 1);
  ASSERT_EQ(display.presentOffset, 20);
  Dispatch();  // the bar's change asked for the picture again
  // The client area starts below the bar: its first row shows the picture's row 20.
  EXPECT_EQ(picture[0], 20);
  EXPECT_EQ(picture[100 * 640 + 7], 120);
  app.WindowProc(Message{MessageId::MouseMove, 50, 3});
  Dispatch();
  EXPECT_EQ(display.presentOffset, 0);
  EXPECT_EQ(picture[0], 0);
  app.WindowProc(Message{MessageId::MouseMove, 50, 0});
  app.WindowProc(Message{MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::F1)});
  Dispatch();
  EXPECT_EQ(app.fullScreen, 0);
  EXPECT_EQ(display.presentOffset, 0) << "the window never hides rows";
  EXPECT_EQ(picture[0], 0);
}

TEST_F(DisplayModeTest, TheMenuIsSetUpForTheDesktop) {
  const struct {
    int width, height;
    uint8_t smallScreen, menuShown;
    bool popup;
  } cases[] = {
      {1920, 1080, 0, 1, false}, {641, 481, 0, 1, false}, {640, 481, 1, 0, true},
      {641, 480, 1, 0, true},    {320, 240, 1, 0, true},
  };
  for (const auto& c : cases) {
    HeadlessOptions options;
    options.desktopWidth = c.width;
    options.desktopHeight = c.height;
    QVApp& app = StartApp(options);
    SetUpMenu(app);
    EXPECT_EQ(app.smallScreen, c.smallScreen) << c.width << "x" << c.height;
    EXPECT_EQ(app.menuShown, c.menuShown) << c.width << "x" << c.height;
    EXPECT_EQ(app.fullScreen, 0) << c.width << "x" << c.height;
    EXPECT_EQ(Traced(R"("ev":"fullscreen","on":1)"), c.popup) << c.width << "x" << c.height;
    EXPECT_FALSE(host().IsMenuItemChecked(kMenuBgm)) << "nothing checked before the settings";
  }
}

}  // namespace
}  // namespace qv
