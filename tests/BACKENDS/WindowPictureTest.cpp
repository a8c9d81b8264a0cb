// The window picture's copy: clipping to the picture, and the rectangle of the pixels that
// really changed, which is all a backend has to draw again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BACKENDS/common/WindowPicture.h"

namespace qv {
namespace {

constexpr int kW = WindowPicture::kWidth;
constexpr int kH = WindowPicture::kHeight;

struct Change {
  int x, y;
};

TEST(WindowPicture, ReportsOnlyThePixelsThatChanged) {
  const struct {
    const char* name;
    std::vector<Change> changes;  // pixels of the source that differ from the picture
    int srcX, srcY, w, h, dstX, dstY;
    WindowPicture::Rect expected;
  } cases[] = {
      {"the same pixels", {}, 0, 0, kW, kH, 0, 0, {0, 0, 0, 0}},
      {"one pixel", {{100, 50}}, 0, 0, kW, kH, 0, 0, {100, 50, 1, 1}},
      {"two corners span the box", {{10, 400}, {600, 20}}, 0, 0, kW, kH, 0, 0, {10, 20, 591, 381}},
      {"the picture's own corners", {{0, 0}, {kW - 1, kH - 1}}, 0, 0, kW, kH, 0, 0, {0, 0, kW, kH}},
      {"a rectangle moved on the picture", {{5, 6}}, 0, 0, 20, 20, 300, 200, {305, 206, 1, 1}},
      {"a change outside the copied part", {{30, 30}}, 0, 0, 20, 20, 0, 0, {0, 0, 0, 0}},
      {"a negative target clips the source",
       {{2, 3}, {12, 13}},
       0,
       0,
       20,
       20,
       -5,
       -5,
       {7, 8, 1, 1}},
      {"past the right and bottom edges",
       {{kW - 1, kH - 1}},
       0,
       0,
       50,
       50,
       kW - 10,
       kH - 10,
       {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    WindowPicture picture;
    std::vector<uint16_t> source(static_cast<size_t>(kW) * kH, 0);
    for (const Change& p : c.changes) source[static_cast<size_t>(p.y) * kW + p.x] = 0xF81F;
    const WindowPicture::Rect got =
        picture.Copy(source.data(), kW, c.srcX, c.srcY, c.w, c.h, c.dstX, c.dstY);
    // Where nothing changed, only the emptiness counts.
    const WindowPicture::Rect box = got.w > 0 && got.h > 0 ? got : WindowPicture::Rect{};
    EXPECT_EQ(box.x, c.expected.x) << c.name;
    EXPECT_EQ(box.y, c.expected.y) << c.name;
    EXPECT_EQ(box.w, c.expected.w) << c.name;
    EXPECT_EQ(box.h, c.expected.h) << c.name;
    // The picture holds exactly what was copied, and the same copy again changes nothing.
    std::vector<uint16_t> expected(static_cast<size_t>(kW) * kH, 0);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const int tx = c.dstX + x;
        const int ty = c.dstY + y;
        if (tx < 0 || ty < 0 || tx >= kW || ty >= kH) continue;
        expected[static_cast<size_t>(ty) * kW + tx] =
            source[static_cast<size_t>(c.srcY + y) * kW + c.srcX + x];
      }
    }
    EXPECT_EQ(picture.Pixels(), expected) << c.name;
    const WindowPicture::Rect again =
        picture.Copy(source.data(), kW, c.srcX, c.srcY, c.w, c.h, c.dstX, c.dstY);
    EXPECT_TRUE(again.w <= 0 || again.h <= 0) << c.name;
  }
}

// The rows are scanned a word at a time from both ends: every first and last changed column,
// at every offset from a word's edge and on rows of any width, is found exactly.
TEST(WindowPicture, FindsTheChangedColumnsAtEveryPlaceInAWord) {
  const struct {
    int w, srcX, dstX;
  } rows[] = {{1, 0, 0}, {3, 1, 5}, {4, 0, 0},  {5, 3, 0},
              {8, 0, 1}, {9, 2, 7}, {13, 1, 0}, {17, 0, 623}};
  for (const auto& r : rows) {
    for (int first = 0; first < r.w; ++first) {
      for (int last = first; last < r.w; ++last) {
        WindowPicture picture;
        std::vector<uint16_t> source(64, 0);
        source[static_cast<size_t>(r.srcX + first)] = 0x1234;
        source[static_cast<size_t>(r.srcX + last)] = 0x4321;
        const WindowPicture::Rect got =
            picture.Copy(source.data(), 64, r.srcX, 0, r.w, 1, r.dstX, 0);
        EXPECT_EQ(got.x, r.dstX + first) << r.w << " " << first << " " << last;
        EXPECT_EQ(got.w, last - first + 1) << r.w << " " << first << " " << last;
        EXPECT_EQ(got.h, 1);
        EXPECT_EQ(picture.Pixels()[static_cast<size_t>(r.dstX + first)],
                  first == last ? 0x4321 : 0x1234);
        EXPECT_EQ(picture.Pixels()[static_cast<size_t>(r.dstX + last)], 0x4321);
      }
    }
  }
}

TEST(WindowPicture, UnionHoldsBothRectangles) {
  const struct {
    WindowPicture::Rect a, b, expected;
  } cases[] = {
      {{10, 10, 5, 5}, {10, 10, 5, 5}, {10, 10, 5, 5}},
      {{10, 10, 5, 5}, {0, 20, 2, 1}, {0, 10, 15, 11}},
      {{0, 0, 640, 1}, {639, 479, 1, 1}, {0, 0, 640, 480}},
      {{5, 5, 10, 10}, {7, 7, 2, 2}, {5, 5, 10, 10}},
  };
  for (const auto& c : cases) {
    for (const bool swapped : {false, true}) {
      const WindowPicture::Rect got =
          swapped ? WindowPicture::Union(c.b, c.a) : WindowPicture::Union(c.a, c.b);
      EXPECT_EQ(got.x, c.expected.x);
      EXPECT_EQ(got.y, c.expected.y);
      EXPECT_EQ(got.w, c.expected.w);
      EXPECT_EQ(got.h, c.expected.h);
    }
  }
}

TEST(WindowPicture, ACopyWithoutPixelsChangesNothing) {
  WindowPicture picture;
  const WindowPicture::Rect got = picture.Copy(nullptr, kW, 0, 0, kW, kH, 0, 0);
  EXPECT_TRUE(got.w <= 0 || got.h <= 0);
}

}  // namespace
}  // namespace qv
