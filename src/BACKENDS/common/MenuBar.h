// MenuBar: a drawn menu bar's behaviour without the drawing: the layout of the strip and its
// drop-downs, check marks, pointer and keyboard tracking, and the command the player chose.
//
// Coordinates are picture pixels with the strip's top left corner at (0, 0). Labels are laid
// out in the cells of a fixed-pitch face: 6 pixels for a half-width character, 12 for the
// others; "&X" marks an access key and is drawn as an underlined X.
#pragma once

#include <string>
#include <vector>

#include "PLATFORM/Platform.h"

namespace qv {

class MenuBar {
 public:
  static constexpr int kHeight = 20;     // the strip
  static constexpr int kRowHeight = 18;  // a drop-down row
  static constexpr int kSeparatorHeight = 8;
  static constexpr int kFrame = 3;         // a drop-down's border
  static constexpr int kBarPadding = 7;    // each side of a bar label
  static constexpr int kMarkColumn = 18;   // the check mark's column before a row's label
  static constexpr int kArrowColumn = 18;  // the sub-menu arrow's column after it
  static constexpr int kCell = 6;          // a half-width character

  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  // An open drop-down: its items, frame, rows and the highlighted row (-1: none).
  struct Panel {
    const std::vector<MenuItem>* items = nullptr;
    Box frame;
    std::vector<Box> rows;
    int highlighted = -1;
  };
  enum class Key { Left, Right, Up, Down, Enter, Escape };

  void SetItems(const std::vector<MenuItem>& items);
  void SetChecked(int id, bool checked);
  // A greyed item stays in its place but is never chosen.
  void SetEnabled(int id, bool enabled);
  bool IsChecked(int id) const;
  // The room the drop-downs may take, in picture pixels; they are kept inside it.
  void SetArea(int width, int height);

  const std::vector<MenuItem>& Items() const { return items_; }
  const std::vector<Box>& BarBoxes() const { return bar_; }
  // The highlighted bar item, or -1 when the bar is not being used.
  int BarHighlight() const { return path_.empty() ? -1 : path_[0]; }
  // The open drop-downs, outermost first.
  std::vector<Panel> Panels() const;
  // True while the player is using the menu: a bar item is highlighted or a drop-down is open.
  bool Active() const { return !path_.empty(); }
  // True when the point is on the strip or on an open drop-down.
  bool Covers(int x, int y) const;
  void Close() {
    path_.clear();
    dropping_ = false;
  }

  // Pointer events; each returns the chosen command id, or 0.
  void PointerMove(int x, int y);
  void PointerDown(int x, int y);
  int PointerUp(int x, int y);
  // Alt pressed and released alone: the first bar item is highlighted, or the menu closed.
  void ToggleKeyboard();
  int PressKey(Key key);
  // An access key, with Alt or while the menu is active; false when no item has it.
  bool PressAccessKey(char letter, int& command);

  // The label without its '&' and the index of the access character in it (-1: none).
  static std::string Label(const std::string& text, int& accessIndex);
  // Width of a label in picture pixels.
  static int LabelWidth(const std::string& text);

 private:
  const std::vector<MenuItem>& Level(size_t level) const;
  // Highlights item `index` at `level`, closing deeper drop-downs; with open set an item that
  // has children opens, its first row highlighted when first is set.
  void Select(size_t level, int index, bool open, bool first);
  // The item hit at a point: level 0 is the bar; false when none.
  bool HitTest(int x, int y, size_t& level, int& index) const;
  int Activate(size_t level, int index);
  int Step(size_t level, int from, int direction) const;
  void Layout();

  std::vector<MenuItem> items_;
  std::vector<Box> bar_;
  std::vector<int> path_;  // the highlight at each level: bar item, then a row per drop-down
  bool dropping_ = false;  // a drop-down was opened: moving along the bar opens the others
  int areaWidth_ = 640;
  int areaHeight_ = 480;
};

}  // namespace qv
