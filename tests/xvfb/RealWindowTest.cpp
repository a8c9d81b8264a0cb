// qvplay in a real window on a private X server: its title, its picture, and the single-instance
// rule for a second copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "PLATFORM/PngFile.h"
#include "XvfbSupport.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::Spawn;
using qvtest::Stop;

TEST(RealWindow, ShowsTheWhiteStartUpPictureUnderItsTitle) {
  const qvtest::XTools tools = qvtest::XTools::Find();
  const std::string& xdotool = tools.xdotool;
  const std::string& import = tools.import;
  if (qvtest::Which("Xvfb").empty() || !tools.Complete()) {
    GTEST_SKIP() << "Xvfb, xdotool, ImageMagick's import or timeout is not installed";
  }
  qvtest::XServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  qvtest::TempDir dir;
  std::filesystem::create_directories(dir / "game/Script");
  const std::string game = (dir / "game").string();
  const std::string saves = (dir / "save").string();
  const pid_t player = Spawn({QVPLAY_PATH, "--save-dir", saves, game});

  const std::string window = tools.WaitForWindow("qvplay");
  ASSERT_FALSE(window.empty()) << "no window appeared";

  // The title changes during the start-up; the picture below the menu strip is white once the
  // window is painted.
  const std::string shot = (dir / "window.png").string();
  RgbaImage image;
  std::string title;
  bool white = false;
  for (int attempt = 0; attempt < 100 && !white; ++attempt) {
    title = qvtest::RunProcess(xdotool, {"getwindowname", window}).out;
    if (qvtest::RunProcess(import, {"-window", window, "png:" + shot}).exitCode == 0 &&
        ReadPng(shot, image)) {
      // The renderer may widen RGB565 to 8 bits a little differently from our own PNGs.
      const size_t strip = static_cast<size_t>(image.width) * 20 * 4;
      white = image.pixels.size() > strip &&
              std::all_of(image.pixels.begin() + static_cast<std::ptrdiff_t>(strip),
                          image.pixels.end(), [](uint8_t v) { return v >= 250; });
    }
    if (!white) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(title, "ルメノテスト\n");
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480 + 20) << "the picture with the menu strip above it";
  EXPECT_TRUE(white) << "the window never showed the white start-up screen";

  // A second copy on the same game ends at once without a window of its own.
  const qvtest::ProcessResult second = qvtest::RunProcess(QVPLAY_PATH, {"--save-dir", saves, game});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  const qvtest::ProcessResult windows =
      qvtest::RunProcess(xdotool, {"search", "--class", "qvplay"});
  EXPECT_EQ(std::count(windows.out.begin(), windows.out.end(), '\n'), 1) << windows.out;
  Stop(player);
}

}  // namespace
}  // namespace qv
