// The menu bar's layout and tracking.
#include "BACKENDS/common/MenuBar.h"

#include <algorithm>

#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

namespace {

// Keeps the state of a menu in use as path_, one highlighted index per open level, and derives the
// open drop-downs from it on each call. Pointer events are turned into a level and row by HitTest,
// keys work on the last level, and both change path_ mostly through Select and Activate. Only the
// last entry of path_ may be -1, for a drop-down with no highlighted row, because the earlier ones
// are used as indexes to reach the deeper items. A chosen command closes the menu and its id goes
// back to the caller.
bool IsSeparator(const MenuItem& item) {
  return item.text.empty() && item.id == 0 && item.children.empty();
}

// Sets a field of every item with the id, at any depth.
void SetIn(std::vector<MenuItem>& items, int id, bool MenuItem::*field, bool value) {
  for (MenuItem& item : items) {
    // The walk goes on after a match, so items sharing an id all change, whereas FindIn stops at
    // the first.
    if (item.id == id) item.*field = value;
    SetIn(item.children, id, field, value);
  }
}

const MenuItem* FindIn(const std::vector<MenuItem>& items, int id) {
  for (const MenuItem& item : items) {
    if (item.id == id) return &item;
    if (const MenuItem* found = FindIn(item.children, id)) return found;
  }
  return nullptr;
}

}  // namespace

std::string MenuBar::Label(const std::string& text, int& accessIndex) {
  std::string label;
  accessIndex = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    // "&File" gives "File" with index 0 and "&&" gives a plain '&'; a lone '&' at the end is kept.
    // Only the first marked character becomes the access key.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && accessIndex < 0) accessIndex = static_cast<int>(label.size());
    }
    label += text[i];
  }
  return label;
}

int MenuBar::LabelWidth(const std::string& text) {
  int accessIndex = 0;
  const std::string label = Label(text, accessIndex);
  int width = 0;
  for (size_t i = 0; i < label.size();) {
    const uint32_t c = NextUtf8Char(label, i);
    // ASCII and the half-width katakana block U+FF61 to U+FF9F take one cell, so "Aあ" is 6 + 12 =
    // 18 pixels wide.
    width += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? kCell : 2 * kCell;
  }
  return width;
}

void MenuBar::SetItems(const std::vector<MenuItem>& items) {
  items_ = items;
  // The old indexes would point into items that are no longer there.
  path_.clear();
  Layout();
}

void MenuBar::SetChecked(int id, bool checked) { SetIn(items_, id, &MenuItem::checked, checked); }

void MenuBar::SetEnabled(int id, bool enabled) { SetIn(items_, id, &MenuItem::enabled, enabled); }

bool MenuBar::IsChecked(int id) const {
  const MenuItem* item = FindIn(items_, id);
  return item != nullptr && item->checked;
}

void MenuBar::SetArea(int width, int height) {
  areaWidth_ = std::max(width, 1);
  areaHeight_ = std::max(height, 1);
}

void MenuBar::Layout() {
  bar_.clear();
  int x = 0;
  for (const MenuItem& item : items_) {
    // "File" takes 4 * 6 + 2 * 7 = 38 pixels, so the next label's box starts at x = 38.
    const int w = LabelWidth(item.text) + 2 * kBarPadding;
    bar_.push_back(Box{x, 0, w, kHeight});
    x += w;
  }
}

const std::vector<MenuItem>& MenuBar::Level(size_t level) const {
  const std::vector<MenuItem>* items = &items_;
  // Each entry before level must be the index of an item; a -1 here would read outside the vector.
  for (size_t i = 0; i < level; ++i) items = &(*items)[static_cast<size_t>(path_[i])].children;
  return *items;
}

std::vector<MenuBar::Panel> MenuBar::Panels() const {
  std::vector<Panel> panels;
  for (size_t depth = 1; depth < path_.size(); ++depth) {
    Panel panel;
    // Points into items_, so a panel must not be used after SetItems.
    panel.items = &Level(depth);
    panel.highlighted = path_[depth];
    int labels = 0;
    int height = 2 * kFrame;
    for (const MenuItem& item : *panel.items) {
      labels = std::max(labels, LabelWidth(item.text));
      height += IsSeparator(item) ? kSeparatorHeight : kRowHeight;
    }
    const int width = 2 * kFrame + kMarkColumn + labels + kArrowColumn;
    int x = 0;
    int y = kHeight;
    if (depth == 1) {
      x = bar_[static_cast<size_t>(path_[0])].x;
    } else {
      const Panel& parent = panels.back();
      const Box& row = parent.rows[static_cast<size_t>(path_[depth - 1])];
      x = parent.frame.x + parent.frame.w - kFrame;
      // Raised by the border, so the sub-menu's first row lines up with the row that opened it.
      y = row.y - kFrame;
      // A sub-menu that would leave the area opens to the left of its parent instead.
      if (x + width > areaWidth_) x = parent.frame.x - width + kFrame;
    }
    // The outer max wins, so a panel larger than the area starts at its left or top edge and runs
    // over the far side.
    x = std::max(0, std::min(x, areaWidth_ - width));
    y = std::max(0, std::min(y, areaHeight_ - height));
    panel.frame = Box{x, y, width, height};
    int rowY = y + kFrame;
    for (const MenuItem& item : *panel.items) {
      const int h = IsSeparator(item) ? kSeparatorHeight : kRowHeight;
      panel.rows.push_back(Box{x + kFrame, rowY, width - 2 * kFrame, h});
      rowY += h;
    }
    panels.push_back(std::move(panel));
  }
  return panels;
}

bool MenuBar::Covers(int x, int y) const {
  if (y >= 0 && y < kHeight && x >= 0 && x < areaWidth_) return true;
  for (const Panel& panel : Panels()) {
    if (panel.frame.Contains(x, y)) return true;
  }
  return false;
}

bool MenuBar::HitTest(int x, int y, size_t& level, int& index) const {
  const std::vector<Panel> panels = Panels();
  // Innermost first, because a sub-menu can overlap its parent and lies on top of it.
  for (size_t d = panels.size(); d > 0; --d) {
    const Panel& panel = panels[d - 1];
    for (size_t r = 0; r < panel.rows.size(); ++r) {
      if (panel.rows[r].Contains(x, y)) {
        level = d;
        index = static_cast<int>(r);
        return true;
      }
    }
    if (panel.frame.Contains(x, y)) return false;  // on the border
  }
  for (size_t i = 0; i < bar_.size(); ++i) {
    if (bar_[i].Contains(x, y)) {
      level = 0;
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void MenuBar::Select(size_t level, int index, bool open, bool first) {
  // The bar has no state without a highlight: path_[0] is used as an index, so no item there means
  // a closed menu.
  if (level == 0 && index < 0) {
    Close();
    return;
  }
  // Shortening the path is what closes the deeper drop-downs.
  path_.resize(level + 1);
  path_[level] = index;
  if (!open || index < 0) return;
  const MenuItem& item = Level(level)[static_cast<size_t>(index)];
  if (item.children.empty()) return;
  if (level == 0) dropping_ = true;
  // One more entry opens the drop-down; -1 leaves its rows unhighlighted.
  path_.push_back(-1);
  if (first) path_.back() = Step(level + 1, -1, 1);
}

int MenuBar::Step(size_t level, int from, int direction) const {
  const std::vector<MenuItem>& items = Level(level);
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  for (int k = 1; k <= n; ++k) {
    // Adding n after the first remainder keeps the index from going negative: with n = 5, from 0
    // and direction -1 it is (-1 + 5) % 5 = 4.
    const int i = ((from + direction * k) % n + n) % n;
    if (!IsSeparator(items[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

int MenuBar::Activate(size_t level, int index) {
  const MenuItem& item = Level(level)[static_cast<size_t>(index)];
  if (!item.children.empty()) {
    Select(level, index, true, true);
    return 0;
  }
  if (item.id <= 0 || !item.enabled) return 0;  // a greyed item keeps the menu open
  const int id = item.id;
  Close();
  return id;
}

void MenuBar::PointerMove(int x, int y) {
  size_t level = 0;
  int index = 0;
  if (!Active() || !HitTest(x, y, level, index)) return;
  if (level == 0) {
    if (index != path_[0]) Select(0, index, dropping_, false);
    return;
  }
  // Selecting the same row again would cut the path and close the sub-menu already opened from it.
  if (path_[level] == index) return;
  const MenuItem& item = Level(level)[static_cast<size_t>(index)];
  Select(level, IsSeparator(item) ? -1 : index, true, false);
}

void MenuBar::PointerDown(int x, int y) {
  size_t level = 0;
  int index = 0;
  if (!HitTest(x, y, level, index)) {
    Close();
    return;
  }
  if (level > 0) return;  // a row acts when the button is released on it
  // A second press on the title of an open drop-down closes it.
  if (path_.size() > 1 && path_[0] == index) {
    Close();
    return;
  }
  Select(0, index, true, false);
}

int MenuBar::PointerUp(int x, int y) {
  size_t level = 0;
  int index = 0;
  if (!Active() || !HitTest(x, y, level, index)) return 0;
  if (level == 0) {
    const bool command = Level(0)[static_cast<size_t>(index)].children.empty();
    // A bar item without children acts only when the release falls on the highlighted one.
    return command && path_[0] == index ? Activate(0, index) : 0;
  }
  // PointerMove has already opened this row's sub-menu, so the release leaves it as it is.
  if (!Level(level)[static_cast<size_t>(index)].children.empty()) return 0;
  return Activate(level, index);
}

void MenuBar::ToggleKeyboard() {
  if (Active()) {
    Close();
  } else if (!items_.empty()) {
    path_ = {0};
    // Only the title is highlighted, so Left and Right move along the bar without opening anything
    // until Up, Down or Enter does.
    dropping_ = false;
  }
}

int MenuBar::PressKey(Key key) {
  if (!Active()) return 0;
  const size_t depth = path_.size() - 1;
  const int current = path_.back();
  switch (key) {
    case Key::Left:
      // From depth 2 on this returns to the parent drop-down; in the first one it moves to the
      // neighbouring bar item.
      if (depth >= 2) {
        path_.pop_back();
      } else {
        Select(0, Step(0, path_[0], -1), dropping_, true);
      }
      return 0;
    case Key::Right:
      if (depth >= 1 && current >= 0 &&
          !Level(depth)[static_cast<size_t>(current)].children.empty()) {
        Select(depth, current, true, true);
      } else {
        Select(0, Step(0, path_[0], 1), dropping_, true);
      }
      return 0;
    case Key::Up:
    case Key::Down:
      if (depth == 0) {
        Select(0, path_[0], true, true);
      } else {
        path_.back() = Step(depth, current, key == Key::Up ? -1 : 1);
      }
      return 0;
    case Key::Enter: return current >= 0 ? Activate(depth, current) : 0;
    case Key::Escape:
      if (depth >= 1) {
        path_.pop_back();
        // The title stays highlighted after its drop-down closes, and moving along the bar no
        // longer opens the others.
        if (depth == 1) dropping_ = false;
      } else {
        Close();
      }
      return 0;
  }
  return 0;
}

bool MenuBar::PressAccessKey(char letter, int& command) {
  command = 0;
  // Searches just the innermost open level, or the bar when the menu is not in use.
  const size_t level = Active() ? path_.size() - 1 : 0;
  const std::vector<MenuItem>& items = Level(level);
  for (size_t i = 0; i < items.size(); ++i) {
    int access = -1;
    const std::string label = Label(items[i].text, access);
    if (access < 0 || AsciiLower(label[static_cast<size_t>(access)]) != AsciiLower(letter))
      continue;
    if (!Active()) path_ = {static_cast<int>(i)};
    path_.resize(level + 1);
    path_[level] = static_cast<int>(i);
    // May leave command at 0 although the key was taken, when the item opened a sub-menu or is
    // greyed.
    command = Activate(level, static_cast<int>(i));
    return true;
  }
  return false;
}

}  // namespace qv
