// The SDL window's redraw of a changed rectangle, in process on the display-less video driver:
// in a window at a whole step and in full screen between steps, through each filter, it leaves
// the window as a whole redraw of the same picture does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BACKENDS/sdl/SdlPlatform.h"
#include "CLASS/SCREEN/MenuLabelFace.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;

std::vector<uint8_t> WindowPixels() {
  std::vector<uint8_t> pixels;
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
  if (surface == nullptr) return pixels;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    pixels.insert(pixels.end(), row, row + surface->w * 4);
  }
  return pixels;
}

TEST(SdlPartialRedraw, LeavesTheWindowAsAWholeRedrawDoes) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // for this process only: no display needed
  qvtest::SetEnvironment("QV_PACING", "off");      // every present is drawn at once
  MenuLabelFace labels;
  SdlPlatform platform(labels);
  std::string error;
  ASSERT_TRUE(platform.Open(error)) << error;
  ASSERT_TRUE(platform.CreateMainWindow("partial"));
  platform.ShowMainWindow();
  std::vector<uint16_t> picture(kW * kH);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 40503u);
  const struct {
    const char* name;
    bool fullScreen;  // the display-less driver's 1024x768: 1.6 steps
    PictureFilter filter;
  } cases[] = {{"a window at 1x", false, PictureFilter::Sharp},
               {"full screen, sharp", true, PictureFilter::Sharp},
               {"full screen, nearest", true, PictureFilter::Nearest},
               {"full screen, smooth", true, PictureFilter::Smooth}};
  for (const auto& c : cases) {
    if (c.fullScreen) {
      ASSERT_TRUE(platform.EnterFullScreen()) << c.name;
    } else {
      platform.LeaveFullScreen();
    }
    platform.SetWindowScale(WindowScale{1, false, c.filter});
    platform.Present(picture.data(), kW, 0, 0, kW, kH, 0, 0);
    // A change of a few pixels, on odd columns and rows, and one at the picture's corner.
    for (int y = 203; y < 214; ++y) {
      for (int x = 301; x < 338; ++x) picture[static_cast<size_t>(y) * kW + x] ^= 0x7BEF;
    }
    platform.Present(picture.data(), kW, 301, 203, 37, 11, 301, 203);
    picture[0] ^= 0xFFFF;
    platform.Present(picture.data(), kW, 0, 0, 1, 1, 0, 0);
    const std::vector<uint8_t> partial = WindowPixels();
    ASSERT_FALSE(partial.empty()) << c.name;
    platform.SetWindowScale(WindowScale{1, false, c.filter});  // the same: drawn again whole
    const std::vector<uint8_t> whole = WindowPixels();
    ASSERT_EQ(partial.size(), whole.size()) << c.name;
    EXPECT_TRUE(partial == whole) << c.name;
  }
  qvtest::SetEnvironment("QV_PACING", nullptr);
}

}  // namespace
}  // namespace qv
