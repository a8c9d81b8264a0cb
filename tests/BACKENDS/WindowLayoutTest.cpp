// The window's size at start: the largest whole step that fits in about 85 % of the work area.
#include <gtest/gtest.h>

#include "BACKENDS/common/WindowLayout.h"

namespace qv {
namespace {

TEST(WindowLayout, StartsAtTheLargestStepThatFitsMostOfTheWorkArea) {
  const struct {
    const char* name;
    int workW, workH, unitW, unitH, frameW, frameH;
    int steps;
  } cases[] = {
      // The drawn strip scales with the picture: a unit of 640 x (480 + 20).
      {"1920x1080 less a panel", 1920, 1040, 640, 500, 0, 0, 1},
      {"2560x1440", 2560, 1400, 640, 500, 0, 0, 2},
      {"3840x2160", 3840, 2120, 640, 500, 0, 0, 3},
      {"5120x2880", 5120, 2840, 640, 500, 0, 0, 4},
      // A frame of its own around a 640x480 client area.
      {"a frame that tips the step", 1506, 2000, 640, 480, 16, 59, 1},
      {"just 85 % wide", 1506, 2000, 640, 480, 0, 0, 2},
      {"just under", 1505, 2000, 640, 480, 0, 0, 1},
      {"a desktop smaller than one step", 800, 600, 640, 500, 0, 0, 1},
      {"no work area", 0, 0, 640, 500, 0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowLayout::FittingSteps(c.workW, c.workH, c.unitW, c.unitH, c.frameW, c.frameH),
              c.steps)
        << c.name;
  }
}

}  // namespace
}  // namespace qv
