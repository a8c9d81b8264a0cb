// The demo game in a real window on a private X server: the title, a click on the start button
// sent with xdotool, and the window's picture against the headless frames at the same points.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PLATFORM/PngFile.h"
#include "XvfbSupport.h"
#include "support/DemoGame.h"
#include "support/FixtureGame.h"
#include "support/TestSupport.h"

namespace {

using qvtest::RunProcess;

// The start button's middle, in picture pixels; the title is up from about 7 s, and the headless
// reference points at the button and clicks it then.
constexpr int kStartX = 320;
constexpr int kStartY = 203;
constexpr int kTitleMs = 7500;
constexpr int kClickMs = 7700;
// The first message is fully shown by then; its click icon blinks about once a second.
constexpr int kMessageMs = kClickMs + 10000;
constexpr int kBlinkSamples = 8;
constexpr int kBlinkStepMs = 125;

// The 640x480 picture at the bottom of the window's image: above it sits the menu strip.
bool CropPicture(const qv::RgbaImage& window, qv::RgbaImage& out) {
  if (window.width < 640 || window.height < 480) return false;
  out.width = 640;
  out.height = 480;
  out.pixels.resize(640 * 480 * 4);
  const int top = window.height - 480;
  for (int y = 0; y < 480; ++y) {
    const auto row = window.pixels.begin() + (static_cast<long>(top + y) * window.width) * 4;
    std::copy(row, row + 640 * 4, out.pixels.begin() + static_cast<long>(y) * 640 * 4);
  }
  return true;
}

class DemoWindow : public testing::Test {
 protected:
  void TearDown() override { qvtest::Stop(player); }
  void SetUp() override {
    tools = qvtest::XTools::Find();
    if (qvtest::Which("Xvfb").empty() || !tools.Complete()) {
      GTEST_SKIP() << "Xvfb, xdotool, ImageMagick's import or timeout is not installed";
    }
    ASSERT_TRUE(qvtest::CopyDemoGame(dir / "game")) << "the demo game is not built";
  }

  // The window's picture now; false when it could not be taken.
  bool Grab(const std::string& window, qv::RgbaImage& picture) {
    qv::RgbaImage image;
    return tools.Photograph(window, (dir / "window.png").string(), image) &&
           CropPicture(image, picture);
  }

  // Waits up to limitS seconds for the window to show one of the frames; the last grab's
  // difference from the first frame when it never does.
  std::string WaitForPicture(const std::string& window, const std::vector<qv::RgbaImage>& frames,
                             int limitS) {
    std::string last = "no picture could be taken";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitS);
    while (std::chrono::steady_clock::now() < end) {
      qv::RgbaImage picture;
      if (Grab(window, picture)) {
        for (const qv::RgbaImage& frame : frames) {
          if (!qvtest::FirstDifference(picture, frame, true)) return "";
        }
        last = qvtest::Describe(*qvtest::FirstDifference(picture, frames.front(), true));
        std::filesystem::create_directories(qvtest::TestOutputFolder());
        (void)qv::WritePng((qvtest::TestOutputFolder() / "window.png").string(), picture);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return last;
  }

  qvtest::XTools tools;
  qvtest::TempDir dir;
  pid_t player = -1;
};

TEST_F(DemoWindow, ShowsTheTitleAndAnswersAClickOnTheStartButtonAsHeadlessDoes) {
  // The headless frames: the title before the pointer comes near, then the first message with
  // its icon shown and hidden.
  const auto at = [](int ms, const std::string& action) {
    return std::to_string(ms) + " " + action + "\n";
  };
  const std::string start = std::to_string(kStartX) + " " + std::to_string(kStartY);
  std::string events =
      at(100, "move 0 479") + at(kClickMs - 200, "move " + start) + at(kClickMs, "click " + start);
  for (int k = 0; k < kBlinkSamples; ++k) {
    const std::string name = "message" + std::to_string(k) + ".png";
    events += at(kMessageMs + k * kBlinkStepMs, "screenshot " + name);
  }
  const qvtest::ProcessResult headless = qvtest::PlayHeadless(
      dir.Path(), events, dir / "game",
      {"--save-dir", (dir / "headless-save").string(), "--screenshot-dir", dir.Path().string(),
       "--screenshot-at", std::to_string(kTitleMs) + ":" + (dir / "title.png").string(), "--run-ms",
       std::to_string(kMessageMs + kBlinkSamples * kBlinkStepMs)});
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  std::vector<qv::RgbaImage> title(1), message(kBlinkSamples);
  ASSERT_TRUE(qv::ReadPng((dir / "title.png").string(), title[0]));
  for (int k = 0; k < kBlinkSamples; ++k) {
    ASSERT_TRUE(qv::ReadPng((dir / ("message" + std::to_string(k) + ".png")).string(), message[k]));
  }
  ASSERT_TRUE(qvtest::FirstDifference(message[0], title[0])) << "the click changed nothing";

  qvtest::XServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // SDL and D-Bus keep a few allocations to the end of a run.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  player =
      qvtest::Spawn({QVPLAY_PATH, "--save-dir", (dir / "save").string(), (dir / "game").string()});
  const std::string window = tools.WaitForWindow("qvplay");
  ASSERT_FALSE(window.empty()) << "no window appeared";

  const qvtest::ProcessResult geometry =
      RunProcess(tools.xdotool, {"getwindowgeometry", "--shell", window});
  const size_t h = geometry.out.find("HEIGHT=");
  ASSERT_NE(h, std::string::npos) << geometry.out;
  const int strip = std::stoi(geometry.out.substr(h + 7)) - 480;
  const auto pointAt = [&](int x, int y) {
    return tools.Do(
        {"mousemove", "--window", window, std::to_string(x), std::to_string(y + strip)});
  };
  // The new window may come up under the pointer: to the corner where the headless one is.
  ASSERT_TRUE(pointAt(0, 479));

  const std::string titleShown = WaitForPicture(window, title, 60);
  ASSERT_EQ(titleShown, "") << "the window never showed the headless title";

  ASSERT_TRUE(pointAt(kStartX, kStartY));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(tools.Do({"click", "--window", window, "1"}));

  const std::string messageShown = WaitForPicture(window, message, 60);
  ASSERT_EQ(messageShown, "") << "the window never showed the headless first message";

  // The blinking icon redraws only its own pixels: every picture as the window keeps it is one
  // of the headless frames, and the icon is seen both shown and hidden.
  std::vector<const qv::RgbaImage*> kinds;  // the headless frames seen, each unlike the others
  for (int grab = 0; grab < 40 && kinds.size() < 2; ++grab) {
    qv::RgbaImage picture;
    ASSERT_TRUE(Grab(window, picture));
    const auto match = std::find_if(message.begin(), message.end(), [&](const qv::RgbaImage& m) {
      return !qvtest::FirstDifference(picture, m, true);
    });
    ASSERT_TRUE(match != message.end())
        << "the window showed a picture no headless frame has: "
        << qvtest::Describe(*qvtest::FirstDifference(picture, message[0], true));
    if (std::none_of(kinds.begin(), kinds.end(), [&](const qv::RgbaImage* kind) {
          return !qvtest::FirstDifference(*kind, *match, true);
        })) {
      kinds.push_back(&*match);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  EXPECT_EQ(kinds.size(), 2u) << "the icon was not seen both shown and hidden";
}

}  // namespace
