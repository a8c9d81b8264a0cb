// Widening RGB565 to XRGB8888: each field's ends and middle, and a row the same pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BACKENDS/common/PixelWidening.h"

namespace qv {
namespace {

TEST(PixelWidening, RepeatsEachFieldsTopBits) {
  const struct {
    uint16_t pixel;
    uint32_t widened;
  } cases[] = {
      {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
      {0x001F, 0x0000FF}, {0x0800, 0x080000}, {0x0020, 0x000400}, {0x0001, 0x000008},
      {0x8410, 0x848284},  // the middle of each field: 10000, 100000, 10000
  };
  for (const auto& c : cases) EXPECT_EQ(WidenedPixel(c.pixel), c.widened) << c.pixel;
}

TEST(PixelWidening, ARowWidensEveryPixelAsOne) {
  std::vector<uint16_t> row(643);
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint16_t>(i * 40503u);
  std::vector<uint32_t> wide(row.size() + 1, 0xDEADBEEF);
  WidenRow(row.data(), wide.data(), static_cast<int>(row.size()));
  for (size_t i = 0; i < row.size(); ++i) ASSERT_EQ(wide[i], WidenedPixel(row[i])) << i;
  EXPECT_EQ(wide.back(), 0xDEADBEEF);  // nothing past the row
}

}  // namespace
}  // namespace qv
