// The SDL backend's stick in process, on SDL's own virtual joystick and a display-less video
// driver: found when it is attached, read afresh at every reading, gone when it is detached.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "BACKENDS/sdl/SdlPlatform.h"
#include "CLASS/SCREEN/MenuLabelFace.h"

namespace qv {
namespace {

TEST(SdlJoystick, AVirtualStickIsFoundReadAtEveryReadingAndLost) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // for this process only: no display needed
  MenuLabelFace labels;
  SdlPlatform platform(labels);
  std::string error;
  ASSERT_TRUE(platform.Open(error)) << error;
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real stick is connected";
  JoystickReading reading;
  EXPECT_FALSE(platform.ReadJoystick(reading)) << "no stick yet";

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);  // the test's own handle, to move the stick
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  ASSERT_TRUE(platform.ReadJoystick(reading)) << "the attached stick is read at once";
  EXPECT_EQ(reading.x, 32768u);
  EXPECT_EQ(reading.buttons, 0u);

  const struct {
    const char* what;
    Sint16 x, y;
    int button;  // held, or -1
    Uint8 hat;
    uint32_t wantX, wantY, wantButtons;
  } cases[] = {
      {"stick left and up", -32768, -32768, -1, SDL_HAT_CENTERED, 0, 0, 0},
      {"stick right and down", 32767, 32767, -1, SDL_HAT_CENTERED, 65535, 65535, 0},
      {"button 1 held", 0, 0, 0, SDL_HAT_CENTERED, 32768, 32768, 1},
      {"button 4 held", 0, 0, 3, SDL_HAT_CENTERED, 32768, 32768, 8},
      {"let go", 0, 0, -1, SDL_HAT_CENTERED, 32768, 32768, 0},
      {"the hat left and up", 0, 0, -1, SDL_HAT_LEFTUP, 0, 0, 0},
      {"the hat back", 0, 0, -1, SDL_HAT_CENTERED, 32768, 32768, 0},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, 0, c.x), 0) << SDL_GetError();
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, 1, c.y), 0) << SDL_GetError();
    for (int b = 0; b < 4; ++b) {
      ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, b, b == c.button ? 1 : 0), 0);
    }
    ASSERT_EQ(SDL_JoystickSetVirtualHat(stick, 0, c.hat), 0) << SDL_GetError();
    ASSERT_TRUE(platform.ReadJoystick(reading)) << c.what;
    EXPECT_EQ(reading.x, c.wantX) << c.what;
    EXPECT_EQ(reading.y, c.wantY) << c.what;
    EXPECT_EQ(reading.buttons, c.wantButtons) << c.what;
  }

  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  EXPECT_FALSE(platform.ReadJoystick(reading)) << "the detached stick is gone";
}

}  // namespace
}  // namespace qv
