// The scene dispatch and the picture with the system menu put aside.
#include <gtest/gtest.h>

#include <algorithm>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/QVGame.h"
#include "GAME/SceneRooms.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "support/AppTestHost.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

class Scenes : public qvtest::AppTest {};

TEST_F(Scenes, PictureSceneReopensTheMenuOnAnyClickOnly) {
  const struct {
    uint8_t left, right, up, down;
    Scene scene;
  } cases[] = {
      {1, 0, 0, 0, Scene::SystemMenu},       {0, 1, 0, 0, Scene::SystemMenu},
      {1, 1, 0, 0, Scene::SystemMenu},       {0, 0, 1, 0, Scene::SystemMenuHidden},
      {0, 0, 0, 1, Scene::SystemMenuHidden}, {0, 0, 0, 0, Scene::SystemMenuHidden},
  };
  for (const auto& c : cases) {
    // Starting anew for each case also matters for the trace: the later cases expect no scene
    // change in it, although the earlier ones traced one.
    Start("");
    InitScreen();  // the menu is drawn again
    QVGame game;
    scenes.sceneNumber = Scene::SystemMenuHidden;
    input.leftClickLatch = c.left;
    input.rightClickLatch = c.right;
    input.wheelUpLatch = c.up;
    input.wheelDownLatch = c.down;
    ResetFrameClock();
    const uint32_t start = NowMs();
    game.Tick();
    EXPECT_EQ(scenes.sceneNumber, c.scene);
    // Compares two truths, so a wheel case fails if the change is traced, just as a click case
    // fails if it is not.
    EXPECT_EQ(Traced(R"("ev":"scene","from":7,"to":6})"), c.scene == Scene::SystemMenu)
        << "the trace gives the scenes' numbers";
    EXPECT_EQ(
        input.leftClickLatch | input.rightClickLatch | input.wheelUpLatch | input.wheelDownLatch, 0)
        << "the tick ends with the latches cleared";
    EXPECT_EQ(NowMs() - start, 16u) << "and with the frame wait";
    ExitScreen();
  }
}

TEST_F(Scenes, ScenesWithoutAHandlerDoNothing) {
  // None, and numbers no scene has.
  for (const Scene scene :
       {Scene::None, static_cast<Scene>(9), static_cast<Scene>(-1), static_cast<Scene>(1000)}) {
    Start("");
    QVGame game;
    // The cast values lie below and above the real scenes. The tick has to pass over them without
    // touching the latches or waiting for the frame.
    scenes.sceneNumber = scene;
    input.leftClickLatch = 1;
    const uint32_t start = NowMs();
    game.Tick();
    EXPECT_EQ(scenes.sceneNumber, scene);
    EXPECT_EQ(input.leftClickLatch, 1);
    EXPECT_EQ(NowMs(), start);
  }
}

TEST_F(Scenes, StartUpAllowsSleepResetsTheFrameClockNamesTheWindowAndShowsWhite) {
  Start("");
  // Moves the clock off zero, so that the reset can be seen: counted from 100, a frame of 16 ms
  // ends at 116, while counted from 0 it would already be over.
  Host().SleepMs(100);
  InitScreen();
  QVGame game;
  // A page other than the first, so that the 0 expected after the start-up has to come from a
  // reset.
  game.Rooms().slotScreens.page = 3;
  game.StartUp();
  const std::vector<uint16_t>& picture = host().Picture();
  // All 16 bits set is white in RGB565.
  EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](uint16_t p) { return p == 0xFFFF; }));
  ExitScreen();
  EXPECT_EQ(timing.sleepAllowed, 1);
  EXPECT_EQ(game.Rooms().slotScreens.page, 0);
  EXPECT_TRUE(Traced(R"({"t":100,"ev":"title","text":"ルメノテスト"})"));
  EXPECT_FALSE(WaitFrame(16));
  EXPECT_EQ(NowMs(), 116u) << "the frame counts from the start-up";
}

TEST_F(Scenes, StartUpRunsTheSettingsScriptsDeclarationsWhenThereIsOne) {
  const struct {
    const char* file;  // under the game directory; empty: none
    int32_t value;
  } cases[] = {{"Script/set.vns", 5}, {"Script/other.vns", 0}, {"", 0}};
  // The script names variable 0 and gives it 5. Under another file name, or with no file, it must
  // not run, and the variable stays 0.
  for (const auto& c : cases) {
    Start("");
    qvtest::TempDir dir;
    if (c.file[0] != '\0') {
      qvtest::WriteFile(dir / c.file,
                        Utf8ToSjis("[変数名称](個別整数,0,a)\r\n[変数代入](a,5)\r\n\r\n"));
    }
    // Has to come before StartUp, which looks for the settings script under this directory.
    SetBaseDirectory(dir.Base().c_str());
    SetUpPaths();
    CreateVariableStore();
    InitScreen();
    QVGame game;
    game.StartUp();
    EXPECT_EQ(VariableStore().GetInt(0), c.value) << c.file;
    ExitScreen();
    ReleaseShared();
    DestroyVariableStore();
  }
}

}  // namespace
}  // namespace qv
