// The window procedure's routing, the exit confirmation, the display-mode switch and the loop.
#include <gtest/gtest.h>

#include "APP/QVApp.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"
#include "RUNTIME/QVJoyPad.h"
#include "support/AppTestHost.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Sends messages straight to the window procedure, or runs the whole loop on a scripted test host,
// then reads the outcome from the global input, timing and display state, the trace and the host's
// picture. StartApp opens the host and fills app_, so it has to come before Send, which uses app_
// unchecked. Event strings such as "30 quit" give the host a time in milliseconds and what happens
// then.
class App : public qvtest::AppTest {
 protected:
  void TearDown() override {
    app_.reset();
    AppTest::TearDown();
  }
  // The host is started before the constructor runs. When a loop calls this again, the new
  // application is built before the assignment destroys the old one, and theApp moves to the new
  // one.
  QVApp& StartApp(const std::string& events = "") {
    Start(events);
    app_ = std::make_unique<QVApp>();
    theApp = app_.get();
    return *app_;
  }
  void Send(MessageId id, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
    app_->WindowProc(Message{id, x, y, value});
  }
  std::unique_ptr<QVApp> app_;
};

TEST_F(App, RoutesInputMessagesToTheLatchesAndThePointer) {
  const struct {
    Message message;
    int32_t mouseX, mouseY;
    uint8_t left, right, up, down, active;
  } cases[] = {
      {{MessageId::MouseMove, 12, -3, 0}, 12, -3, 0, 0, 0, 0, 0},
      {{MessageId::LeftButtonUp, 5, 6, 0}, 0, 0, 1, 0, 0, 0, 0},
      {{MessageId::RightButtonUp, 5, 6, 0}, 0, 0, 0, 1, 0, 0, 0},
      {{MessageId::Wheel, 0, 0, -120}, 0, 0, 0, 0, 0, 1, 0},
      {{MessageId::Wheel, 0, 0, 0}, 0, 0, 0, 0, 1, 0, 0},
      {{MessageId::Wheel, 0, 0, 240}, 0, 0, 0, 0, 1, 0, 0},
      {{MessageId::Activate, 0, 0, 1}, 0, 0, 0, 0, 0, 0, 1},
      {{MessageId::Activate, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0},
      {{MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::Enter)}, 0, 0, 0, 0, 0, 0, 0},
      {{MessageId::Command, 0, 0, 999}, 0, 0, 0, 0, 0, 0, 0},
  };
  // The rows list the complete state, not a change, so each case needs a fresh start. A button
  // release sets its latch but leaves the pointer at 0, 0 despite carrying 5, 6. For the wheel the
  // sign decides: -120 is down, while 0 and 240 are both up.
  for (const auto& c : cases) {
    StartApp();
    app_->WindowProc(c.message);
    const int id = static_cast<int>(c.message.id);
    EXPECT_EQ(input.mouseX, c.mouseX) << id;
    EXPECT_EQ(input.mouseY, c.mouseY) << id;
    EXPECT_EQ(input.leftClickLatch, c.left) << id;
    EXPECT_EQ(input.rightClickLatch, c.right) << id;
    EXPECT_EQ(input.wheelUpLatch, c.up) << id;
    EXPECT_EQ(input.wheelDownLatch, c.down) << id;
    EXPECT_EQ(input.windowActive, c.active) << id;
    EXPECT_EQ(timing.quitRequested, 0) << id;
  }
}

TEST_F(App, ClosingAsksFirstAndCancelLeavesEverythingAsItWas) {
  for (const MessageId id : {MessageId::Close, MessageId::Command}) {
    StartApp("0 answer cancel\n");
    Send(id, 0, 0, kMenuExit);
    EXPECT_TRUE(
        Traced(R"("ev":"msgbox","text":"終了しますか？","caption":"終了確認","answer":"cancel")"));
    EXPECT_EQ(timing.quitRequested, 0);
    Message m;
    EXPECT_FALSE(host().TakeMessage(m)) << "nothing was posted";
    Send(MessageId::MouseMove, 4, 5);
    EXPECT_EQ(input.mouseX, 4) << "the window still works";
  }
}

TEST_F(App, ConfirmedCloseShutsDownPostsQuitAndDropsLaterMessages) {
  StartApp();
  Send(MessageId::Close);
  EXPECT_TRUE(Traced(R"("answer":"ok")"));
  EXPECT_EQ(timing.quitRequested, 1);
  Message m;
  ASSERT_TRUE(host().TakeMessage(m));
  EXPECT_EQ(m.id, MessageId::Quit);
  EXPECT_EQ(m.value, 0);
  // Cleared so that an empty trace afterwards proves that the second Close asked nothing; the
  // earlier question would otherwise still be there.
  trace_.clear();
  Send(MessageId::Close);
  Send(MessageId::LeftButtonUp);
  Send(MessageId::MouseMove, 9, 9);
  EXPECT_TRUE(trace_.empty()) << "no second question after the window is gone";
  EXPECT_EQ(input.leftClickLatch, 0);
  EXPECT_EQ(input.mouseX, 0);
}

TEST_F(App, F1AndItem105SwitchFullScreenExceptOnASmallDesktop) {
  for (const MessageId id : {MessageId::KeyDown, MessageId::Command}) {
    const int32_t value = id == MessageId::KeyDown ? static_cast<int32_t>(Key::F1) : 105;
    QVApp& app = StartApp();
    app.menuShown = 1;
    // A leftover offset of 3, so that the 0 expected after the switch back shows that leaving full
    // screen resets it.
    display.presentOffset = 3;
    Send(id, 0, 0, value);
    EXPECT_EQ(app.fullScreen, 1);
    EXPECT_EQ(app.menuShown, 0);
    EXPECT_TRUE(Traced(R"("ev":"fullscreen","on":1)"));
    Send(id, 0, 0, value);
    EXPECT_EQ(app.fullScreen, 0);
    EXPECT_EQ(app.menuShown, 1);
    EXPECT_EQ(display.presentOffset, 0);
    EXPECT_TRUE(Traced(R"("ev":"fullscreen","on":0)"));
    trace_.clear();
    app.smallScreen = 1;
    Send(id, 0, 0, value);
    EXPECT_EQ(app.fullScreen, 0);
    EXPECT_TRUE(trace_.empty());
  }
}

TEST_F(App, InThePopupModesTheMenuBarShowsAtTheTopEdgeAndHidesOnAnyMove) {
  QVApp& app = StartApp();
  app.fullScreen = 1;
  app.menuBarHeight = 20;
  const struct {
    int32_t y;
    uint8_t menuShown;
    int32_t presentOffset;
  } moves[] = {{100, 0, 0}, {0, 1, 20}, {0, 0, 0}, {-5, 1, 20}, {300, 0, 0}};
  // The moves build on each other. With the bar hidden, a move at y 0 or above shows it and shifts
  // the picture by the bar's 20 rows; with the bar shown, the next move hides it even at y 0,
  // which is why the same y gives 1 and then 0.
  for (const auto& move : moves) {
    Send(MessageId::MouseMove, 10, move.y);
    EXPECT_EQ(app.menuShown, move.menuShown) << move.y;
    EXPECT_EQ(display.presentOffset, move.presentOffset) << move.y;
    EXPECT_EQ(input.mouseY, move.y);
  }
  app.fullScreen = 0;
  Send(MessageId::MouseMove, 10, 0);
  EXPECT_EQ(app.menuShown, 0) << "the windowed menu bar does not hide";
}

TEST_F(App, PaintRedrawsTheBackBufferLessTheHiddenRows) {
  StartApp();
  std::vector<uint16_t> back(640 * 480);
  for (int y = 0; y < 480; ++y) std::fill_n(back.begin() + y * 640, 640, static_cast<uint16_t>(y));
  SetBackBuffer({back.data(), 640, 640, 480});
  // Row y of the back buffer holds the value y, so a pixel names its source row. With an offset of
  // 2, window row 0 shows row 2 and window row 477 shows row 479; rows 478 and 479 get nothing.
  display.presentOffset = 2;
  Send(MessageId::Paint);
  const std::vector<uint16_t>& picture = host().Picture();
  EXPECT_EQ(picture[0], 2);
  EXPECT_EQ(picture[477 * 640 + 639], 479);
  EXPECT_EQ(picture[478 * 640], 0) << "the rows below the shifted picture stay as they were";
  // Columns -10 to 689 are cut to 0 to 639 and rows 470 to 509 to 470 to 479, which land on window
  // rows 468 to 477.
  PresentRect(-10, 470, 700, 40);  // clipped to the back buffer
  EXPECT_EQ(picture[468 * 640 + 5], 470);
  EXPECT_EQ(picture[477 * 640 + 639], 479);
}

TEST_F(App, TheEngineOutlivesAConfirmedCloseUntilTheLoopEnds) {
  StartApp();
  qvtest::TempDir dir;
  SetBaseDirectory(dir.Base().c_str());
  app_->OnCreate();
  Send(MessageId::Close);
  ASSERT_EQ(timing.quitRequested, 1);
  // What a tick unwinding from its wait may still do.
  FillScreen(0, 0, 255);
  PresentScreen();
  EXPECT_EQ(host().Picture()[0], 0x001F);
  EXPECT_NE(resources.loadBuffer, nullptr);
  // This test calls OnCreate itself and never enters Run, so it also has to release what was set
  // up.
  ExitSound();
  ExitScreen();
  ReleaseShared();
  DestroyJoyPad();
}

TEST_F(App, VersionItemShowsAnOkBox) {
  StartApp();
  Send(MessageId::Command, 0, 0, kMenuVersion);
  EXPECT_TRUE(Traced(R"("caption":"バージョン情報","answer":"ok")"));
  EXPECT_EQ(timing.quitRequested, 0);
}

TEST_F(App, RunStartsUpTicksTheGameAndEndsWithTheQuitCode) {
  QVApp& app = StartApp("30 quit\n");
  EXPECT_EQ(app.Run("\x83\x8b\x83\x81\x83\x6d"), 0);
  EXPECT_EQ(trace_.front(), R"({"t":0,"ev":"title","text":"ルメノ"})");
  EXPECT_TRUE(Traced(R"({"t":0,"ev":"title","text":"ルメノテスト"})"));
  EXPECT_EQ(timing.quitRequested, 1);
  EXPECT_EQ(timing.sleepAllowed, 1);
  EXPECT_EQ(input.windowActive, 1) << "the shown window was activated";
  EXPECT_EQ(app.smallScreen, 0);
  EXPECT_EQ(app.menuShown, 1);
  EXPECT_EQ(host().NowMs(), 30u);
  EXPECT_EQ(resources.loadBuffer, nullptr) << "released after the loop";
}

TEST_F(App, TheFunctionItemsAreGreyedWhileTheyCannotAct) {
  QVApp& app = StartApp("30 quit\n");
  EXPECT_EQ(app.Run("x"), 0);
  for (const int id : {kMenuQuickSave, kMenuQuickLoad, kMenuLoad, kMenuBacklog, kMenuAutoAdvance,
                       kMenuSceneSkip}) {
    EXPECT_TRUE(host().greyed[id]) << id << " during the intro";
  }
  // Looks with count, not with an index, because the point is that this item's grey state was
  // never set at all, not that it was set to false.
  EXPECT_EQ(host().greyed.count(kMenuScreenshot), 0u) << "a screenshot can always be taken";
}

TEST_F(App, ASmallDesktopHasNoMenuBar) {
  qv::HeadlessOptions options;
  options.desktopWidth = 640;
  options.desktopHeight = 480;
  // Ends the run after 10 ms in place of a quit event; Start is called directly because StartApp
  // takes no options.
  options.runMs = 10;
  Start("", options);
  app_ = std::make_unique<QVApp>();
  EXPECT_EQ(app_->Run("x"), 0);
  EXPECT_EQ(app_->smallScreen, 1);
  EXPECT_EQ(app_->menuShown, 0);
}

}  // namespace
}  // namespace qv
