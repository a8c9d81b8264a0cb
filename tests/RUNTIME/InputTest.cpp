// The click latches, the keyboard and joypad poll, and the joypad's dead zone.
#include <gtest/gtest.h>

#include "RUNTIME/Input.h"
#include "RUNTIME/QVJoyPad.h"
#include "RUNTIME/SettingsFlags.h"
#include "support/AppTestHost.h"

namespace qv {
namespace {

// The reset between tests destroys the joypad a test created.
class Input : public qvtest::AppTest {};

// Goes through each latch alone and then all of them together, as a take must clear its own latch
// and ClearLatches must clear the whole set.
TEST_F(Input, LatchesAreTakenOnceAndClearedTogether) {
  Start("");
  const struct {
    uint8_t* latch;
    bool (*take)();
  } latches[] = {{&input.pageUpLatch, &TakePageUp},       {&input.pageDownLatch, &TakePageDown},
                 {&input.leftClickLatch, &TakeLeftClick}, {&input.rightClickLatch, &TakeRightClick},
                 {&input.wheelUpLatch, &TakeWheelUp},     {&input.wheelDownLatch, &TakeWheelDown}};
  for (const auto& l : latches) {
    EXPECT_FALSE(l.take());
    *l.latch = 1;
    EXPECT_TRUE(l.take());
    EXPECT_FALSE(l.take());
  }
  // All are set before the single clear, so a latch that ClearLatches missed would show in the
  // loop below.
  for (const auto& l : latches) *l.latch = 1;
  ClearLatches();
  for (const auto& l : latches) EXPECT_FALSE(l.take());
}

TEST_F(Input, PollBuildsTheLogicalButtons) {
  // The default reading must be a centred stick: axes at 0 would count as Left and Up, while the
  // last case expects no bits.
  const JoystickReading centre{};
  // On the keyboard Left wins over Right and Up over Down. The joypad's bits are added afterwards,
  // so a held Down and a stick pushed up give both. Buttons 0b1010 are the second and fourth, Esc
  // and Space. An inactive window yields nothing from either device, and an empty stick means no
  // joystick is attached.
  const struct {
    const char* events;
    uint8_t active, joypad;
    std::optional<JoystickReading> stick;
    uint8_t bits;
  } cases[] = {
      {"0 hold Left\n0 hold Right", 1, 0, {}, kInputLeft},
      {"0 hold Right", 1, 0, {}, kInputRight},
      {"0 hold Up\n0 hold Down", 1, 0, {}, kInputUp},
      {"0 hold Down", 1, 0, {}, kInputDown},
      {"0 hold Enter\n0 hold Esc", 1, 0, {}, kInputEnter | kInputEsc},
      {"0 key Ctrl\n0 key Space", 1, 0, {}, kInputCtrl | kInputSpace},
      {"0 hold Enter", 0, 0, {}, 0},
      {"", 1, 1, JoystickReading{0, 32767, 1}, kInputLeft | kInputEnter},
      {"0 hold Space", 1, 1, JoystickReading{65535, 65535, 0b1010},
       kInputRight | kInputDown | kInputEsc | kInputSpace},
      {"0 hold Down", 1, 1, JoystickReading{32767, 0, 0}, kInputUp | kInputDown},
      {"", 1, 1, std::nullopt, 0},
      {"", 1, 0, JoystickReading{0, 0, 15}, 0},
      {"", 0, 1, JoystickReading{0, 0, 15}, 0},
      {"", 1, 1, centre, 0},
  };
  for (const auto& c : cases) {
    Start(c.events);
    CreateJoyPad();
    input.windowActive = c.active;
    settings.joypadOn = c.joypad;
    host().joystick = c.stick;
    PollInput();
    EXPECT_EQ(input.inputBits, c.bits)
        << c.events << " active " << int{c.active} << " joypad " << int{c.joypad};
    // The joypad is destroyed in each round so that the next case creates its own.
    DestroyJoyPad();
  }
}

TEST_F(Input, TapsReachTheNextPollOnlyWhileTheWindowIsActive) {
  Start("0 key Left\n10 key Enter\n20 key Left\n20 key Right\n");
  input.windowActive = 1;
  PollInput();
  EXPECT_EQ(input.inputBits, kInputLeft);
  PollInput();
  EXPECT_EQ(input.inputBits, 0) << "a tap of an arrow is reported once";
  ClearLatches();
  input.windowActive = 0;
  // Moves the clock to 10, when the Enter tap arrives while the window is inactive.
  Host().SleepMs(10);
  PollInput();
  EXPECT_EQ(input.inputBits, 0);
  input.windowActive = 1;
  PollInput();
  EXPECT_EQ(input.inputBits, 0) << "keys pressed while inactive are forgotten";
  // 0xFF asks for all eight bits at once, so this also shows that no press was recorded.
  EXPECT_FALSE(TakeKeyPress(0xFF));
  Host().SleepMs(10);
  PollInput();
  EXPECT_EQ(input.inputBits, kInputLeft);
  PollInput();
  // Both taps arrive at 20. The first poll finds Left and does not ask for Right, so Right's tap
  // is still there for the second poll.
  EXPECT_EQ(input.inputBits, kInputRight)
      << "Right is not asked while Left is pressed, so it waits";
}

// The tick polls twice; a tap the first poll takes must still count for the second.
TEST_F(Input, TapsOfEnterEscCtrlAndSpaceLastUntilTheLatchesAreCleared) {
  for (const char* name : {"Enter", "Esc", "Ctrl", "Space"}) {
    Start(std::string("0 key ") + name + "\n");
    input.windowActive = 1;
    PollInput();
    const uint8_t bit = input.inputBits;
    ASSERT_NE(bit, 0) << name;
    PollInput();
    EXPECT_EQ(input.inputBits, bit) << name;
    // The second poll saw the same tap again; clearing the latches is what ends it.
    ClearLatches();
    PollInput();
    EXPECT_EQ(input.inputBits, 0) << name;
  }
  Start("0 key Space\n");
  input.windowActive = 1;
  PollInput();
  // Taking the press also ends the tap, without a call to ClearLatches.
  EXPECT_TRUE(TakeKeyPress(kInputSpace));
  PollInput();
  EXPECT_EQ(input.inputBits, 0) << "a tap that was taken is spent";
}

// Follows one set of held keys and buttons through several polls: inputBits shows what is down
// now, while TakeKeyPress reports the moment it went down, once.
TEST_F(Input, APressCountsOnceWhileTheKeyOrButtonStaysDown) {
  Start("0 hold Down\n0 hold Enter\n");
  CreateJoyPad();
  input.windowActive = 1;
  settings.joypadOn = 1;
  host().joystick = JoystickReading{32767, 32767, 0b0010};  // button 2
  PollInput();
  // The second poll with everything still held must neither lose the waiting presses nor count
  // them again.
  PollInput();
  EXPECT_EQ(input.inputBits, kInputDown | kInputEnter | kInputEsc);
  EXPECT_FALSE(TakeKeyPress(kInputUp));
  // One waiting press among the bits asked for is enough; Up was not pressed.
  EXPECT_TRUE(TakeKeyPress(kInputDown | kInputUp));
  EXPECT_FALSE(TakeKeyPress(kInputDown)) << "taken";
  EXPECT_TRUE(TakeKeyPress(kInputEsc));
  EXPECT_TRUE(TakeClickOrKey()) << "Enter";
  PollInput();
  EXPECT_FALSE(TakeKeyPress(0xFF)) << "held, not pressed again";
  // The vertical axis goes from centre to 0, a new press of Up, while button 2 stays down and so
  // gives no new Esc.
  host().joystick = JoystickReading{32767, 0, 0b0010};
  PollInput();
  EXPECT_TRUE(TakeKeyPress(kInputUp)) << "the stick pushed up";
  EXPECT_FALSE(TakeKeyPress(kInputEsc));
  // Letting go for one poll makes the next one a fresh press, which ClearLatches then has to drop.
  host().joystick = JoystickReading{32767, 32767, 0};
  PollInput();
  host().joystick = JoystickReading{32767, 32767, 0b0010};
  PollInput();
  ClearLatches();
  EXPECT_FALSE(TakeKeyPress(0xFF)) << "cleared with the latches";
  // A left click satisfies the same question as a key and is used up by it.
  input.leftClickLatch = 1;
  EXPECT_TRUE(TakeClickOrKey());
  EXPECT_FALSE(TakeClickOrKey());
}

TEST_F(Input, JoypadDeadZoneLiesWithin2500OfEachEnd) {
  Start("");
  // The limits are exact: 2499 is Left and 2500 is nothing; at the other end 65535 - 2500 = 63035
  // is Right and 63034 is nothing. The four lowest button bits map to Enter, Esc, Ctrl and Space,
  // and a fifth button sets neither a bit nor anyButton.
  const struct {
    uint32_t x, y, buttons;
    uint8_t bits;
    uint8_t anyButton;
  } cases[] = {
      {2499, 32767, 0, kInputLeft, 0},
      {2500, 32767, 0, 0, 0},
      {63035, 32767, 0, kInputRight, 0},
      {63034, 32767, 0, 0, 0},
      {32767, 2499, 0, kInputUp, 0},
      {32767, 2500, 0, 0, 0},
      {32767, 63035, 0, kInputDown, 0},
      {32767, 63034, 0, 0, 0},
      {0, 65535, 0, kInputLeft | kInputDown, 0},
      {32767, 32767, 1, kInputEnter, 1},
      {32767, 32767, 2, kInputEsc, 1},
      {32767, 32767, 4, kInputCtrl, 1},
      {32767, 32767, 8, kInputSpace, 1},
      {32767, 32767, 16, 0, 0},
  };
  QVJoyPad pad;
  EXPECT_EQ(pad.centreX, 32767);
  EXPECT_EQ(pad.centreY, 32767);
  for (const auto& c : cases) {
    host().joystick = JoystickReading{c.x, c.y, c.buttons};
    EXPECT_EQ(pad.Read(), c.bits) << c.x << "," << c.y << " buttons " << c.buttons;
    EXPECT_EQ(pad.anyButton, c.anyButton) << c.x << "," << c.y << " buttons " << c.buttons;
    // The offset from the centre is signed, so the reading is cast before subtracting: 2499 gives
    // -30268.
    EXPECT_EQ(pad.dx, static_cast<int32_t>(c.x) - 32767);
  }
  // Without a joystick the result is no input, not axes at 0, which would read as Left and Up.
  host().joystick.reset();
  EXPECT_EQ(pad.Read(), 0);
  EXPECT_EQ(pad.anyButton, 0);
}

}  // namespace
}  // namespace qv
