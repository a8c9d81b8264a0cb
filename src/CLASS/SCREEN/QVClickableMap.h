// QVClickableMap: the rectangles and ids of the clickable items of the title and menu screens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "RUNTIME/Input.h"

namespace qv {

// Regions are kept in the order added; coordinates are back-buffer pixels.
class QVClickableMap {
 public:
  // Replaces the arrays with room for n regions (none for n <= 0); the count is kept, and only
  // the regions that fit the new room are looked at.
  void Reserve(int32_t n);
  void Clear() { count_ = 0; }
  // Ignored when the map is full.
  void Add(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t id);
  // The index of the first region with left < x < right and top < y < bottom; -1 when none.
  int32_t HitTest(int32_t x, int32_t y) const;
  // The id of the region at index; -1 for an index that holds no region.
  int32_t IdAt(int32_t index) const;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

 private:
  int32_t Usable() const { return count_ < capacity_ ? count_ : capacity_; }

  int32_t count_ = 0;
  int32_t capacity_ = 0;
  std::unique_ptr<int32_t[]> left_, top_, right_, bottom_, id_;
};

// Lights the region at that index as the hover rule below does: when another one is lit, every
// item is put out (id -1) first; the lit one again draws nothing.
template <typename HighlightFn>
void LightRegion(const QVClickableMap& map, int32_t region, uint8_t& on, int32_t& index,
                 HighlightFn&& highlight) {
  if (on == 1 && region != index) {
    highlight(-1);
    highlight(map.IdAt(region));
  } else if (on == 0) {
    highlight(map.IdAt(region));
  }
  on = 1;
  index = region;
}

// The hover rule of the menu screens for the pointer at (x, y): the item under it is lit; moving
// on to another item puts every item out (id -1) and lights the new one; leaving the items puts
// them out once. on and index are the screen's hover state. Returns the region index under the
// pointer, -1 when none.
template <typename HighlightFn>
int32_t TrackHover(const QVClickableMap& map, int32_t x, int32_t y, uint8_t& on, int32_t& index,
                   HighlightFn&& highlight) {
  const int32_t hit = map.HitTest(x, y);
  if (hit != -1) {
    LightRegion(map, hit, on, index, highlight);
  } else if (on == 1) {
    highlight(-1);
    on = 0;
    index = -1;
  }
  return hit;
}

// The same rule for the pointer and the keys together. Down and Up light the next or the
// previous region in the order added, wrapping round (with nothing lit, Down the first and Up
// the last), drawn as the pointer's hover draws it; the keys' choice holds until the pointer
// moves. Enter or Space picks the lit item, then a left click the item under the pointer.
// Returns the picked item's id, -1 when none was.
template <typename HighlightFn>
int32_t PickItem(const QVClickableMap& map, uint8_t& on, int32_t& index, HighlightFn&& highlight) {
  int32_t hit;
  if (input.keyHover == 1 && input.mouseX == input.keyHoverX && input.mouseY == input.keyHoverY) {
    hit = map.HitTest(input.mouseX, input.mouseY);
  } else {
    input.keyHover = 0;
    hit = TrackHover(map, input.mouseX, input.mouseY, on, index, highlight);
  }
  int32_t picked = -1;
  const int32_t count = std::min(map.Count(), map.Capacity());
  if (count > 0) {
    int32_t next = -1;
    if (TakeKeyPress(kInputDown)) {
      next = on == 1 ? (index + 1) % count : 0;
    } else if (TakeKeyPress(kInputUp)) {
      next = on == 1 ? (index + count - 1) % count : count - 1;
    }
    if (next != -1) {
      LightRegion(map, next, on, index, highlight);
      input.keyHover = 1;
      input.keyHoverX = input.mouseX;
      input.keyHoverY = input.mouseY;
    }
    if (on == 1 && TakeKeyPress(kInputEnter | kInputSpace)) picked = map.IdAt(index);
  }
  if (hit != -1 && TakeLeftClick()) picked = map.IdAt(hit);
  return picked;
}

}  // namespace qv
