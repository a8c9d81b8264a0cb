// The drawn menu bar's behaviour: layout, clicks, hovering, the keyboard and access keys, check
// marks; and the window layout that places it and the picture.
#include <gtest/gtest.h>

#include "APP/QVMenu.h"
#include "BACKENDS/common/MenuBar.h"
#include "BACKENDS/common/WindowLayout.h"

namespace qv {
namespace {

// A tree of the shape the tests walk: a drop-down with two sub-menus, a separator and a command,
// then two bar items that are commands.
std::vector<MenuItem> Tree() {
  // A command carries an id and no children, a drop-down id 0 and its rows. 0 is also what the bar
  // returns when nothing was chosen, so the tests can't mistake an opened drop-down for a command.
  const auto command = [](const char* text, int id) { return MenuItem{text, id, false, {}}; };
  const auto dropDown = [](const char* text, std::vector<MenuItem> children) {
    return MenuItem{text, 0, false, std::move(children)};
  };
  return {
      dropDown("設定(&O)",
               {
                   dropDown("サウンド",
                            {command("ＢＧＭ", kMenuBgm), command("効果音", kMenuSoundEffects),
                             command("音声", kMenuVoices)}),
                   dropDown("グラフィック", {command("エフェクト", kMenuEffects)}),
                   dropDown("その他", {command("ジョイパッド", kMenuJoypad)}),
                   MenuItem{},
                   command("バージョン情報", kMenuVersion),
               }),
      command("画面切り替え(&S)", kMenuDisplayMode),
      command("終了(&X)", kMenuExit),
  };
}

// GoogleTest builds a new fixture for each test, so no open menu, check mark or greyed item
// carries over from one test to the next.
class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override { bar_.SetItems(Tree()); }
  // The centre of a bar item, or of row `row` of the open drop-down at `depth` (1 = outermost).
  void Centre(int depth, int index, int& x, int& y) const {
    // Depth 0 is the bar itself and depth n is Panels()[n - 1]. Nothing checks the indexes, so a
    // drop-down has to be open before a test points at its rows.
    const MenuBar::Box box =
        depth == 0 ? bar_.BarBoxes()[static_cast<size_t>(index)]
                   : bar_.Panels()[static_cast<size_t>(depth - 1)].rows[static_cast<size_t>(index)];
    x = box.x + box.w / 2;
    y = box.y + box.h / 2;
  }
  // Goes through the whole gesture, with the move first as a real pointer would, and returns what
  // the release gives: the chosen command's id, or 0.
  int Click(int depth, int index) {
    int x = 0;
    int y = 0;
    Centre(depth, index, x, y);
    bar_.PointerMove(x, y);
    bar_.PointerDown(x, y);
    return bar_.PointerUp(x, y);
  }
  void Hover(int depth, int index) {
    int x = 0;
    int y = 0;
    Centre(depth, index, x, y);
    bar_.PointerMove(x, y);
  }
  // The labels of the open drop-downs' highlighted rows, outermost first; "-" for none.
  std::string Open() const {
    // The parts are indexes: "0/1/-" is bar item 0, row 1 of its drop-down, and a sub-menu open
    // with no row highlighted. A bar with nothing highlighted and no drop-down gives the empty
    // string.
    std::string open = bar_.BarHighlight() < 0 ? "" : std::to_string(bar_.BarHighlight());
    for (const MenuBar::Panel& panel : bar_.Panels()) {
      open += panel.highlighted < 0 ? "/-" : "/" + std::to_string(panel.highlighted);
    }
    return open;
  }

  MenuBar bar_;
};

TEST_F(MenuBarTest, LaysOutTheBarInFixedPitchCells) {
  // A full-width character takes 12, a half-width one 6, and the '&' that marks the access key
  // nothing, so this label is 42 wide.
  EXPECT_EQ(MenuBar::LabelWidth("設定(&O)"), 2 * 12 + 3 * 6);
  EXPECT_EQ(MenuBar::LabelWidth("ｱA&&"), 6 * 3) << "half-width kana and a literal '&'";
  int access = 0;
  EXPECT_EQ(MenuBar::Label("画面切り替え(&S)", access), "画面切り替え(S)");
  // The position counts UTF-8 bytes in the label without its '&': six characters of three bytes
  // make 18, the bracket is at 18 and the S at 19.
  EXPECT_EQ(access, 19);
  EXPECT_EQ(MenuBar::Label("A&&B", access), "A&B");
  // A doubled '&' is text and marks no key, which leaves -1.
  EXPECT_EQ(access, -1);
  const std::vector<MenuBar::Box>& boxes = bar_.BarBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  const int pad = 2 * MenuBar::kBarPadding;
  EXPECT_EQ(boxes[0].x, 0);
  EXPECT_EQ(boxes[0].w, 42 + pad);
  EXPECT_EQ(boxes[1].x, boxes[0].w);
  EXPECT_EQ(boxes[1].w, 6 * 12 + 18 + pad);
  EXPECT_EQ(boxes[2].x, boxes[1].x + boxes[1].w);
  EXPECT_FALSE(bar_.Active());
}

TEST_F(MenuBarTest, AClickOpensADropDownWhoseRowsSendTheirCommands) {
  EXPECT_EQ(Click(0, 0), 0);
  EXPECT_EQ(Open(), "0/-");
  // Taken by value, so that the sub-menu can still be measured against this panel after hovering
  // has changed the open drop-downs.
  const MenuBar::Panel panel = bar_.Panels()[0];
  EXPECT_EQ(panel.frame.x, 0);
  EXPECT_EQ(panel.frame.y, MenuBar::kHeight);
  ASSERT_EQ(panel.rows.size(), 5u);
  EXPECT_EQ(panel.rows[3].h, MenuBar::kSeparatorHeight);
  Hover(1, 0);  // サウンド opens its sub-menu to the right
  EXPECT_EQ(Open(), "0/0/-");
  const MenuBar::Panel sub = bar_.Panels()[1];
  // The sub-menu overlaps its parent by one frame's width, and starts one frame above the row that
  // opened it.
  EXPECT_EQ(sub.frame.x, panel.frame.x + panel.frame.w - MenuBar::kFrame);
  EXPECT_EQ(sub.frame.y, panel.rows[0].y - MenuBar::kFrame);
  Hover(1, 3);  // the separator highlights nothing and closes the sub-menu
  EXPECT_EQ(Open(), "0/-");
  // Clicking the separator must also leave the drop-down open, since the next click aims at a row
  // of the same panel.
  EXPECT_EQ(Click(1, 3), 0);
  EXPECT_EQ(Click(1, 1), 0) << "a sub-menu row only opens";
  EXPECT_EQ(Open(), "0/1/-");
  EXPECT_EQ(Click(2, 0), kMenuEffects);
  EXPECT_FALSE(bar_.Active()) << "a command closes the menu";
  // The command above closed everything, so the drop-down is opened again before its row is used.
  // The version item is row 4 because the separator counts as row 3.
  Click(0, 0);
  EXPECT_EQ(Click(1, 4), kMenuVersion);
}

TEST_F(MenuBarTest, TheBarTogglesSwitchesAndLetsGoOnAClickElsewhere) {
  Click(0, 0);
  Click(0, 0);
  EXPECT_FALSE(bar_.Active()) << "a second click on the title closes it";
  Click(0, 0);
  // Hovering switches bar items only because the click before it opened the menu; the end of this
  // test shows the same bar at rest ignoring the pointer.
  Hover(0, 1);
  EXPECT_EQ(Open(), "1") << "moving along the bar follows it; this item has no drop-down";
  Hover(0, 0);
  EXPECT_EQ(Open(), "0/-");
  // The press alone closes the menu, and the release that follows must not choose anything.
  bar_.PointerDown(500, 400);
  EXPECT_FALSE(bar_.Active());
  EXPECT_EQ(bar_.PointerUp(500, 400), 0);
  EXPECT_EQ(Click(0, 1), kMenuDisplayMode) << "bar items without drop-downs are commands";
  EXPECT_EQ(Click(0, 2), kMenuExit);
  bar_.PointerMove(10, 10);
  EXPECT_FALSE(bar_.Active()) << "hovering alone opens nothing";
}

TEST_F(MenuBarTest, TheKeyboardWalksTheMenu) {
  using K = MenuBar::Key;
  // Each case gives the keys, the state Open() should then describe, and the result of the last
  // key. Unlike a click, Down opens a drop-down with its first row highlighted: "0/0", not "0/-".
  // Left from bar item 0 goes round to item 2, which is a command, so no panel follows.
  const struct {
    std::vector<K> keys;
    const char* open;
    int command;
  } cases[] = {
      {{}, "0", 0},  // Alt alone
      {{K::Down}, "0/0", 0},
      {{K::Down, K::Up}, "0/4", 0},                      // round to the version item
      {{K::Down, K::Down, K::Down, K::Down}, "0/4", 0},  // over the separator
      {{K::Down, K::Right}, "0/0/0", 0},
      {{K::Down, K::Right, K::Down, K::Enter}, "", kMenuSoundEffects},
      {{K::Down, K::Right, K::Left}, "0/0", 0},
      {{K::Down, K::Left}, "2", 0},  // no drop-down under 終了
      {{K::Right}, "1", 0},
      {{K::Right, K::Enter}, "", kMenuDisplayMode},
      {{K::Down, K::Up, K::Enter}, "", kMenuVersion},
      {{K::Down, K::Right, K::Escape}, "0/0", 0},
      {{K::Down, K::Escape}, "0", 0},
      {{K::Escape}, "", 0},
  };
  for (const auto& c : cases) {
    // Setting the items again has to drop the state the last case left. A bar still in use would
    // be left by the toggle below instead of entered.
    bar_.SetItems(Tree());
    bar_.ToggleKeyboard();
    int command = 0;
    // Only the last key's result is kept; the empty list keeps the 0 from above.
    for (const K key : c.keys) command = bar_.PressKey(key);
    EXPECT_EQ(Open(), c.open) << c.open;
    EXPECT_EQ(command, c.command) << c.open;
  }
  // The last case ended with Escape on the bar, so the first toggle enters it and the second
  // leaves it.
  bar_.ToggleKeyboard();
  bar_.ToggleKeyboard();
  EXPECT_FALSE(bar_.Active()) << "Alt again leaves the bar";
  EXPECT_EQ(bar_.PressKey(K::Enter), 0) << "keys do nothing while the menu is not used";
}

TEST_F(MenuBarTest, AccessKeysOpenOrChoose) {
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int command = -1;
  // The label has a capital O: case doesn't matter. The drop-down opens with its first row
  // highlighted, as from the keyboard.
  EXPECT_TRUE(bar_.PressAccessKey('o', command));
  EXPECT_EQ(command, 0);
  EXPECT_EQ(Open(), "0/0");
  // While a drop-down is open its own rows are searched, so the bar's S isn't found until Close()
  // below.
  EXPECT_FALSE(bar_.PressAccessKey('s', command)) << "the drop-down's rows have none";
  bar_.Close();
  EXPECT_TRUE(bar_.PressAccessKey('S', command));
  EXPECT_EQ(command, kMenuDisplayMode);
  EXPECT_TRUE(bar_.PressAccessKey('x', command));
  EXPECT_EQ(command, kMenuExit);
  EXPECT_FALSE(bar_.PressAccessKey('q', command));
  EXPECT_FALSE(bar_.Active());
}

TEST_F(MenuBarTest, CheckMarksAreKeptPerItem) {
  bar_.SetChecked(kMenuBgm, true);
  bar_.SetChecked(kMenuJoypad, true);
  bar_.SetChecked(kMenuJoypad, false);
  EXPECT_TRUE(bar_.IsChecked(kMenuBgm));
  EXPECT_FALSE(bar_.IsChecked(kMenuJoypad));
  // An id that no item has reads as unchecked.
  EXPECT_FALSE(bar_.IsChecked(999));
  Click(0, 0);
  Hover(1, 0);
  // Panel 1 is the sound sub-menu and its row 0 the item checked before the menu was opened, so
  // the mark reaches the items that the panel points to.
  EXPECT_TRUE((*bar_.Panels()[1].items)[0].checked) << "what the drop-down draws";
}

TEST_F(MenuBarTest, AGreyedItemIsNeverChosen) {
  bar_.SetEnabled(kMenuVersion, false);
  Click(0, 0);
  EXPECT_EQ(Click(1, 4), 0);
  EXPECT_TRUE(bar_.Active()) << "the menu stays open";
  EXPECT_FALSE((*bar_.Panels()[0].items)[4].enabled) << "what the drop-down draws";
  // Enabling works on the open menu: the next click uses the same drop-down, without opening it
  // again.
  bar_.SetEnabled(kMenuVersion, true);
  EXPECT_EQ(Click(1, 4), kMenuVersion);
}

TEST_F(MenuBarTest, DropDownsStayInsideTheArea) {
  bar_.SetArea(200, 60);
  Click(0, 0);
  Hover(1, 0);
  for (const MenuBar::Panel& panel : bar_.Panels()) {
    EXPECT_GE(panel.frame.x, 0);
    EXPECT_LE(panel.frame.x + panel.frame.w, 200);
    EXPECT_GE(panel.frame.y, 0);
  }
  const std::vector<MenuBar::Panel> panels = bar_.Panels();
  // With room on the right, the sub-menu's left edge would be exactly at this value; less than
  // that means it was moved left.
  EXPECT_LT(panels[1].frame.x, panels[0].frame.x + panels[0].frame.w - MenuBar::kFrame)
      << "the sub-menu opens to the left when the right has no room";
}

TEST(WindowLayout, PlacesThePictureAndMapsPointsBack) {
  // The window's unit is 640 x (480 + 20), the bar scaling with the picture. 1300 x 1010 holds two
  // steps, 1280 x 1000, and the spare 20 and 10 are halved into margins of 10 and 5. Below one
  // step, or when free, the scale may be a fraction. Full screen takes the largest fit, 1080 / 480
  // = 2.25, and a bar shown there covers the picture's top 20 rows.
  const struct {
    const char* name;
    int width, height;
    bool fullScreen, menuShown, free;
    double scale;
    int pictureX, pictureY, clientTop;
  } cases[] = {
      {"the opening size", 640, 500, false, true, false, 1, 0, 20, 0},
      {"between steps", 1000, 800, false, true, false, 1, 180, 20 + 150, 0},
      {"two steps", 1300, 1010, false, true, false, 2, 10, 40 + 5, 0},
      {"between steps, free", 960, 750, false, true, true, 1.5, 0, 30, 0},
      {"too small for a step", 320, 250, false, true, false, 0.5, 0, 10, 0},
      {"full screen", 1920, 1080, true, false, false, 2.25, 240, 0, 0},
      {"full screen with the bar", 1920, 1080, true, true, false, 2.25, 240, 0, 20},
      {"a tall full screen", 1280, 1024, true, false, false, 2, 0, 32, 0},
  };
  for (const auto& c : cases) {
    const WindowLayout l =
        WindowLayout::Compute(c.width, c.height, c.fullScreen, c.menuShown, 20, c.free);
    EXPECT_DOUBLE_EQ(l.scale, c.scale) << c.name;
    EXPECT_EQ(l.pictureX, c.pictureX) << c.name;
    EXPECT_EQ(l.pictureY, c.pictureY) << c.name;
    EXPECT_EQ(l.clientTop, c.clientTop) << c.name;
    EXPECT_EQ(l.pictureWidth, static_cast<int>(640 * c.scale)) << c.name;
    int x = 0;
    int y = 0;
    // The picture's last pixel, and the first row of the client area.
    l.ToClient(l.pictureX + l.pictureWidth - 0.5, l.pictureY + l.pictureHeight - 0.5, x, y);
    EXPECT_EQ(x, 639) << c.name;
    EXPECT_EQ(y, 479 - c.clientTop) << c.name;
    const double half = c.scale / 2;  // the middle of a picture pixel
    // Client row 0 lies clientTop picture rows down, so with the bar over a full screen it is
    // picture row 20.
    l.ToClient(l.pictureX + half, l.pictureY + c.clientTop * c.scale + half, x, y);
    EXPECT_EQ(x, 0) << c.name;
    EXPECT_EQ(y, 0) << c.name;
    // One window pixel outside is less than a picture pixel at larger scales: -1 / 2.25 is about
    // -0.44. It has to round down to -1, as cutting towards zero would give 0, a point inside.
    l.ToClient(l.pictureX - 1, l.pictureY - 1, x, y);
    EXPECT_LT(x, 0) << c.name << ": outside the picture stays outside";
    EXPECT_LT(y, 0) << c.name;
    // The menu's origin is the window's corner, or the picture's in full screen.
    l.ToMenu(half + (c.fullScreen ? l.pictureX : 0), half + (c.fullScreen ? l.pictureY : 0), x, y);
    EXPECT_EQ(x, 0) << c.name;
    EXPECT_EQ(y, 0) << c.name;
    // The bar spans the window in picture pixels, for example 1300 / 2 = 650, but only the
    // picture's 640 in full screen.
    EXPECT_EQ(l.menuWidth, c.fullScreen ? 640 : static_cast<int>(c.width / c.scale)) << c.name;
  }
}

}  // namespace
}  // namespace qv
