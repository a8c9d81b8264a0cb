// The real window's menu bar on a private X server: a click opens it, its check marks follow the
// settings file and the items, the exit item's question ends the run and the settings are
// written; the remembered scale sizes the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "APP/QVMenu.h"
#include "BACKENDS/common/MenuBar.h"
#include "XvfbSupport.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

class MenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    tools_ = qvtest::XTools::Find();
    if (qvtest::Which("Xvfb").empty() || !tools_.Complete()) {
      GTEST_SKIP() << "Xvfb, xdotool, ImageMagick's import or timeout is not installed";
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL and D-Bus keep a few allocations to the end of a run that ends by itself.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::filesystem::create_directories(dir_ / "game/Script");
    model_.SetItems(QVMenu());
  }
  void TearDown() override { qvtest::Stop(player_); }

  // Starts the player on the game with this System.ini under a screen of the size.
  void Play(const std::string& ini, const std::string& screen) {
    ASSERT_TRUE(server_.Start(screen)) << "Xvfb did not start";
    qvtest::WriteFile(dir_ / "game/System.ini", ini);
    const std::string game = (dir_ / "game").string();
    player_ = qvtest::Spawn({QVPLAY_PATH, "--save-dir", game, game});
    window_ = tools_.WaitForWindow("qvplay");
    ASSERT_FALSE(window_.empty()) << "no window appeared";
    (void)PhotographWhen(400, 400, {255, 255, 255});
  }
  // Moves to the centre of a box of the menu at the scale, and clicks there when asked.
  void Point(const MenuBar::Box& box, int scale, bool click) {
    const int x = (box.x + box.w / 2) * scale;
    const int y = (box.y + box.h / 2) * scale;
    std::vector<std::string> args = {"mousemove", "--window", window_, std::to_string(x),
                                     std::to_string(y)};
    if (click) args.insert(args.end(), {"click", "1"});
    ASSERT_TRUE(tools_.Do(args));
    if (click) {
      model_.PointerDown(box.x + box.w / 2, box.y + box.h / 2);
      (void)model_.PointerUp(box.x + box.w / 2, box.y + box.h / 2);
    } else {
      model_.PointerMove(box.x + box.w / 2, box.y + box.h / 2);
    }
  }
  // Opens 設定 and its sound sub-menu, as the model says they lie.
  void OpenSoundMenu(int scale) {
    Point(model_.BarBoxes()[0], scale, true);
    Point(model_.Panels()[0].rows[0], scale, false);
    ASSERT_EQ(model_.Panels().size(), 2u);
  }
  // Photographs the window until the pixel shows the colour: the menu's grey once it is drawn,
  // the white of the start-up screen once the game runs.
  RgbaImage PhotographWhen(int x, int y, Rgb colour = {212, 208, 200}) {
    RgbaImage image;
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (tools_.Photograph(window_, (dir_ / "shot.png").string(), image) && x < image.width &&
          y < image.height) {
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        // The renderer may widen RGB565 to 8 bits a little differently from our own PNGs.
        const auto near = [](uint8_t a, uint8_t b) { return a + 5 >= b && b + 5 >= a; };
        if (near(p[0], colour.r) && near(p[1], colour.g) && near(p[2], colour.b)) return image;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "never the expected colour at " << x << "," << y;
    return image;
  }
  // Whether each row of the sound sub-menu shows a check mark.
  std::vector<bool> SoundMarks() {
    const MenuBar::Panel sub = model_.Panels()[1];
    const RgbaImage image = PhotographWhen(sub.frame.x + 2, sub.frame.y + 2);
    std::vector<bool> marks;
    for (const MenuBar::Box& row : sub.rows) {
      int dark = 0;
      for (int y = row.y + 5; y < row.y + 12 && y < image.height; ++y) {
        for (int x = row.x + 6; x < row.x + 13 && x < image.width; ++x) {
          if (image.pixels[(static_cast<size_t>(y) * image.width + x) * 4] < 100) ++dark;
        }
      }
      marks.push_back(dark > 0);
    }
    return marks;
  }
  // The message box's window, found by its caption.
  std::string WaitForDialog(const std::string& caption) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const qvtest::ProcessResult r =
          qvtest::RunProcess(tools_.xdotool, {"search", "--classname", ""});
      std::istringstream ids(r.out);
      for (std::string id; std::getline(ids, id);) {
        if (qvtest::RunProcess(tools_.xdotool, {"getwindowname", id}).out == caption + "\n") {
          return id;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  qvtest::XTools tools_;
  qvtest::XServer server_;
  qvtest::TempDir dir_;
  pid_t player_ = -1;
  std::string window_;
  MenuBar model_;
};

TEST_F(MenuWindow, MarksFollowTheSettingsAndTheItemsAndTheExitItemWritesThem) {
  Play("[SYS]\r\nPCM=1\r\n", "1024x768");
  OpenSoundMenu(1);
  EXPECT_EQ(SoundMarks(), (std::vector<bool>{true, false, true})) << "ＢＧＭ, 効果音, 音声";

  Point(model_.Panels()[1].rows[0], 1, true);  // ＢＧＭ off
  EXPECT_FALSE(model_.Active());
  OpenSoundMenu(1);
  EXPECT_EQ(SoundMarks(), (std::vector<bool>{false, false, true}));

  const MenuBar::Box sub = model_.Panels()[1].frame;
  Point(MenuBar::Box{300, 300, 1, 1}, 1, true);  // a click elsewhere only closes the menu
  // The game's white shows where the sub-menu was once the click has been taken.
  (void)PhotographWhen(sub.x + 2, sub.y + 2, {255, 255, 255});
  Point(model_.BarBoxes().back(), 1, true);  // 終了(&X) asks first
  const std::string dialog = WaitForDialog("終了確認");
  ASSERT_FALSE(dialog.empty()) << "no question was asked";
  ASSERT_TRUE(tools_.Do({"windowfocus", dialog}));
  ASSERT_TRUE(tools_.Do({"key", "Return"}));
  EXPECT_EQ(qvtest::WaitExit(player_, 20000), 0);
  player_ = -1;
  EXPECT_EQ(
      qvtest::ReadFile(dir_ / "game/System.ini"),
      "[SYS]\r\nPCM=1\r\nFULL=1\r\nBGM=1\r\nVOICE=0\r\nEFF=0\r\nJOY=1\r\n"
      "[QV]\r\nSCALE=1\r\nFIT=0\r\nFILTER=sharp\r\nTEXTSPEED=40\r\nAUTOWAIT=1500\r\nAUTOCHAR=40\r\n"
      "BGMVOLUME=100\r\nSEVOLUME=100\r\nVOICEVOLUME=100\r\nGAPLESS=1\r\n");
}

TEST_F(MenuWindow, TheRememberedScaleSizesTheWindowAndTheMenuScalesWithIt) {
  Play("[QV]\r\nSCALE=2\r\n", "1600x1200");
  const qvtest::ProcessResult geometry =
      qvtest::RunProcess(tools_.xdotool, {"getwindowgeometry", window_});
  EXPECT_NE(geometry.out.find("Geometry: 1280x1000"), std::string::npos) << geometry.out;
  OpenSoundMenu(2);
  const MenuBar::Panel sub = model_.Panels()[1];
  const RgbaImage image = PhotographWhen((sub.frame.x + 2) * 2, (sub.frame.y + 2) * 2);
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 1000);
}

// Without a scale of its own the window opens at the largest whole step that fits in 85 % of the
// screen: 2x on 2560x1440, where 3x would not.
TEST_F(MenuWindow, WithoutAScaleTheWindowFitsALargeScreen) {
  Play("[SYS]\r\nPCM=1\r\n", "2560x1440");
  const qvtest::ProcessResult geometry =
      qvtest::RunProcess(tools_.xdotool, {"getwindowgeometry", window_});
  EXPECT_NE(geometry.out.find("Geometry: 1280x1000"), std::string::npos) << geometry.out;
}

}  // namespace
}  // namespace qv
