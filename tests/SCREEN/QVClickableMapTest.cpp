// The clickable map: strict edges, the first region wins, room and ids.
#include <gtest/gtest.h>

#include <vector>

#include "CLASS/SCREEN/QVClickableMap.h"

namespace qv {
namespace {

// Checks a list of screen rectangles with ids. Add fills the slots that Reserve made, HitTest
// turns a point into the index of a region, and IdAt turns that index into an id, with -1 for a
// miss in both. Reserve therefore has to come before Add. TrackHover works on top of HitTest and
// keeps its state in a flag and an index owned by the caller.
TEST(ClickableMap, HitTestIsStrictAndTakesTheFirstRegion) {
  QVClickableMap map;
  map.Reserve(32);
  map.Add(194, 175, 431, 231, 0);
  map.Add(100, 100, 300, 300, 7);  // overlaps the first
  const struct {
    // The point (194, 200) lies on the left edge of region 0, so it falls through to region 1.
    int x, y, index;
  } cases[] = {
      {195, 176, 0},  {430, 230, 0}, {194, 200, 1},  {431, 200, -1}, {299, 175, 1},
      {300, 231, -1}, {250, 250, 1}, {100, 150, -1}, {0, 0, -1},     {-5, -5, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
  }
  EXPECT_EQ(map.IdAt(0), 0);
  EXPECT_EQ(map.IdAt(1), 7);
  EXPECT_EQ(map.IdAt(2), -1) << "no region there";
  EXPECT_EQ(map.IdAt(-1), -1);
}

TEST(ClickableMap, RoomLimitsTheRegions) {
  QVClickableMap map;
  EXPECT_EQ(map.HitTest(1, 1), -1);
  map.Add(0, 0, 10, 10, 1);
  EXPECT_EQ(map.Count(), 0) << "a new map has no room";
  map.Reserve(2);
  for (int i = 0; i < 3; ++i) map.Add(0, 10 * i, 10, 10 * i + 10, i);
  EXPECT_EQ(map.Count(), 2) << "the third region is dropped";
  EXPECT_EQ(map.HitTest(5, 25), -1);
  EXPECT_EQ(map.IdAt(map.HitTest(5, 15)), 1);
  map.Clear();
  EXPECT_EQ(map.HitTest(5, 5), -1);
  EXPECT_EQ(map.Capacity(), 2);
}

TEST(ClickableMap, ReservingAgainDropsTheRegions) {
  QVClickableMap map;
  map.Reserve(4);
  for (int i = 0; i < 4; ++i) map.Add(0, 0, 100, 100, 9);
  // The count stays; the new arrays hold empty rectangles, and only 2 of them count.
  map.Reserve(2);
  EXPECT_EQ(map.Count(), 4);
  EXPECT_EQ(map.HitTest(50, 50), -1);
  // Index 3 is below the count of 4 but outside the room of 2.
  EXPECT_EQ(map.IdAt(3), -1);
  EXPECT_EQ(map.IdAt(1), 0);
  map.Reserve(-3);
  EXPECT_EQ(map.Capacity(), 0);
  EXPECT_EQ(map.HitTest(0, 0), -1);
  // Clear resets the count that Reserve leaves standing, so the next Add starts at the first slot.
  map.Clear();
  map.Reserve(1);
  map.Add(0, 0, 100, 100, 5);
  EXPECT_EQ(map.IdAt(map.HitTest(50, 50)), 5);
}

TEST(ClickableMap, HoverLightsTheItemUnderThePointerOnce) {
  QVClickableMap map;
  map.Reserve(4);
  map.Add(0, 0, 100, 50, 10);
  map.Add(0, 50, 100, 100, 20);
  uint8_t on = 0;
  int32_t index = -1;
  // Moving from one item to the next makes two calls, -1 and then the new id. The shared edge y =
  // 50 belongs to neither item.
  const struct {
    int x, y;
    int32_t hit;
    std::vector<int32_t> lit;  // the highlight calls this step makes
  } steps[] = {
      {200, 200, -1, {}}, {10, 10, 0, {10}}, {20, 20, 0, {}},   {10, 60, 1, {-1, 20}},
      {10, 50, -1, {-1}}, {10, 50, -1, {}},  {10, 70, 1, {20}}, {10, 20, 0, {-1, 10}},
  };
  for (const auto& step : steps) {
    std::vector<int32_t> lit;
    EXPECT_EQ(TrackHover(map, step.x, step.y, on, index, [&](int32_t id) { lit.push_back(id); }),
              step.hit);
    EXPECT_EQ(lit, step.lit) << step.x << "," << step.y;
    EXPECT_EQ(on, step.hit != -1 ? 1 : 0);
    EXPECT_EQ(index, step.hit);
  }
}

}  // namespace
}  // namespace qv
