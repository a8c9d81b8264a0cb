// The SDL window's pacing in process, on the display-less video driver: a loop that presents as
// fast as it can is held to one frame a refresh, and a change held for its refresh is shown by
// the next wait for messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BACKENDS/common/PixelWidening.h"
#include "BACKENDS/sdl/SdlPlatform.h"
#include "CLASS/SCREEN/MenuLabelFace.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;

class SdlPacing : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // for this process only: no display needed
    qvtest::SetEnvironment("QV_PACING", nullptr);
    std::string error;
    ASSERT_TRUE(platform_.Open(error)) << error;
    ASSERT_TRUE(platform_.CreateMainWindow("pacing"));
    platform_.ShowMainWindow();
    for (size_t i = 0; i < a_.size(); ++i) {
      a_[i] = static_cast<uint16_t>(i * 40503u);
      b_[i] = static_cast<uint16_t>(~a_[i]);
    }
  }
  void Present(const std::vector<uint16_t>& frame) {
    platform_.Present(frame.data(), kW, 0, 0, kW, kH, 0, 0);
  }

  MenuLabelFace labels_;
  SdlPlatform platform_{labels_};
  std::vector<uint16_t> a_ = std::vector<uint16_t>(kW * kH);
  std::vector<uint16_t> b_ = std::vector<uint16_t>(kW * kH);
};

TEST_F(SdlPacing, PresentsAsFastAsTheyComeShowOneFrameARefresh) {
  // Of each two presents one is held and the next waits for the refresh: 21 presents wait ten
  // refreshes, about a sixth of a second at the display-less driver's rate near 60 Hz; unpaced
  // they take a few milliseconds.
  constexpr int kPresents = 21;
  const uint64_t start = SDL_GetTicks64();
  for (int i = 0; i < kPresents; ++i) Present(i % 2 == 0 ? a_ : b_);
  EXPECT_GE(SDL_GetTicks64() - start, 8u * 1000 / 60);
}

TEST_F(SdlPacing, AHeldChangeIsShownByTheNextWait) {
  Present(a_);
  Present(b_);  // held, or shown at once when the machine was slow enough
  platform_.WaitMessage(platform_.NowMs() + 100);
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  // The picture sits below the menu's strip, whose height is the window's height less 480.
  const int strip = surface->h - kH;
  ASSERT_GE(strip, 0);
  for (const int x : {0, 5, 639}) {
    for (const int y : {0, 7, 479}) {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + (y + strip) * surface->pitch;
      const uint32_t shown = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
      EXPECT_EQ(shown, WidenedPixel(b_[static_cast<size_t>(y) * kW + x])) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace qv
