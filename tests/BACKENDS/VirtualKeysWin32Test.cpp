// The polled keys on Windows: each key's virtual key, and Enter left to the display while it is
// part of Alt+Enter.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "BACKENDS/win32/VirtualKeys.h"

namespace qv {
namespace {

// A keyboard as GetAsyncKeyState reads it: held keys, and presses the next query forgets.
class FakeKeyboard {
 public:
  void Down(int vk) { keys_[vk] = {true, true}; }
  void Up(int vk) { keys_[vk].held = false; }
  bool Held(int vk) { return keys_[vk].held; }
  int Async(int vk) {
    State& key = keys_[vk];
    const int state = (key.held ? 0x8000 : 0) | (key.pressed ? 1 : 0);
    key.pressed = false;
    return state;
  }

 private:
  struct State {
    bool held = false;
    bool pressed = false;
  };
  std::map<int, State> keys_;
};

TEST(VirtualKeys, EachPolledKeyReadsItsOwnVirtualKey) {
  const std::map<Key, int> expected = {
      {Key::Left, VK_LEFT},     {Key::Right, VK_RIGHT},  {Key::Up, VK_UP},
      {Key::Down, VK_DOWN},     {Key::Space, VK_SPACE},  {Key::Enter, VK_RETURN},
      {Key::Ctrl, VK_CONTROL},  {Key::Esc, VK_ESCAPE},   {Key::F1, VK_F1},
      {Key::F5, VK_F5},         {Key::F8, VK_F8},        {Key::F9, VK_F9},
      {Key::F12, VK_F12},       {Key::PageUp, VK_PRIOR}, {Key::PageDown, VK_NEXT},
      {Key::Backspace, VK_BACK}};
  for (const auto& [key, vk] : expected) EXPECT_EQ(VirtualKeyOf(key), vk);
}

TEST(VirtualKeys, EnterWithAnyAltIsNeverTheGames) {
  // Each step: a key going down, a key going up, or a poll of Enter and whether it reads pressed.
  struct Step {
    int down = 0;
    int up = 0;
    bool poll = false;
    bool reads = false;
  };
  constexpr bool kUp = false;
  constexpr bool kPressed = true;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"Enter alone", {{VK_RETURN, 0}, {0, 0, true, kPressed}}},
      {"Enter pressed and let go between polls",
       {{VK_RETURN, 0}, {0, VK_RETURN}, {0, 0, true, kPressed}, {0, 0, true, kUp}}},
      {"Alt held", {{VK_MENU, 0}, {VK_RETURN, 0}, {0, 0, true, kUp}}},
      {"Alt let go before Enter",
       {{VK_MENU, 0},
        {VK_RETURN, 0},
        {0, VK_MENU},
        {0, 0, true, kUp},
        {0, 0, true, kUp},
        {0, VK_RETURN},
        {0, 0, true, kUp},
        {VK_RETURN, 0},
        {0, 0, true, kPressed}}},
      {"both let go between polls",
       {{VK_MENU, 0},
        {VK_RETURN, 0},
        {0, VK_RETURN},
        {0, VK_MENU},
        {0, 0, true, kUp},
        {VK_RETURN, 0},
        {0, 0, true, kPressed}}},
      {"Ctrl+Alt (AltGr)", {{VK_CONTROL, 0}, {VK_MENU, 0}, {VK_RETURN, 0}, {0, 0, true, kUp}}},
      {"Alt held alone, then Enter after it",
       {{VK_MENU, 0}, {0, 0, true, kUp}, {0, VK_MENU}, {VK_RETURN, 0}, {0, 0, true, kPressed}}},
  };
  for (const Case& c : cases) {
    FakeKeyboard keyboard;
    VirtualKeys keys;
    int index = 0;
    for (const Step& step : c.steps) {
      if (step.down != 0) {
        // The window gets Enter as WM_SYSKEYDOWN while Alt is held.
        if (step.down == VK_RETURN && keyboard.Held(VK_MENU)) keys.AltEnterPressed();
        keyboard.Down(step.down);
      }
      if (step.up != 0) keyboard.Up(step.up);
      if (step.poll) {
        const int state = keys.Query(Key::Enter, [&](int vk) { return keyboard.Async(vk); });
        EXPECT_EQ(state != 0, step.reads) << c.name << ", step " << index;
      }
      ++index;
    }
  }
}

}  // namespace
}  // namespace qv
