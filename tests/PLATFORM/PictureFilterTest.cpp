// The picture filters: their names as System.ini gives them, and the steps each takes at whole,
// between and below whole scales.
#include <gtest/gtest.h>

#include "PLATFORM/PictureFilter.h"

namespace qv {
namespace {

// Checks the two halves of choosing a picture filter: turning a name into a PictureFilter, and
// turning a filter with a scale into ScalingSteps. Names are matched whole and without regard to
// case, and NameOf must give a text that PictureFilterNamed reads back. The steps are compared as
// a whole-number factor and a flag for smoothing.
TEST(PictureFilter, NamesReadBackAndOthersAreRefused) {
  const struct {
    const char* text;
    bool known;
    PictureFilter filter;
  } cases[] = {
      {"nearest", true, PictureFilter::Nearest}, {"sharp", true, PictureFilter::Sharp},
      {"smooth", true, PictureFilter::Smooth},   {"SMOOTH", true, PictureFilter::Smooth},
      {"Sharp", true, PictureFilter::Sharp},     {"", false, PictureFilter::Sharp},
      {"sharper", false, PictureFilter::Sharp},  {"shar", false, PictureFilter::Sharp},
      {"linear", false, PictureFilter::Sharp},
  };
  for (const auto& c : cases) {
    // Refused names must leave got as it was, which is why their rows expect Sharp, the value set
    // here.
    PictureFilter got = PictureFilter::Sharp;
    EXPECT_EQ(PictureFilterNamed(c.text, got), c.known) << c.text;
    EXPECT_EQ(got, c.filter) << c.text;
  }
  for (const PictureFilter f :
       {PictureFilter::Nearest, PictureFilter::Sharp, PictureFilter::Smooth}) {
    PictureFilter back = PictureFilter::Nearest;
    ASSERT_TRUE(PictureFilterNamed(NameOf(f), back));
    EXPECT_EQ(back, f);
  }
}

TEST(PictureFilter, StepsAtEachScale) {
  const struct {
    PictureFilter filter;
    double scale;
    int whole;
    bool smooth;
  } cases[] = {
      {PictureFilter::Nearest, 1, 1, false}, {PictureFilter::Nearest, 4.5, 1, false},
      {PictureFilter::Smooth, 1, 1, false},  {PictureFilter::Smooth, 2, 1, true},
      {PictureFilter::Smooth, 4.5, 1, true}, {PictureFilter::Sharp, 1, 1, false},
      {PictureFilter::Sharp, 3, 1, false},   {PictureFilter::Sharp, 1.5, 1, true},
      {PictureFilter::Sharp, 0.75, 1, true}, {PictureFilter::Sharp, 2.25, 2, true},
      {PictureFilter::Sharp, 4.5, 4, true},  // 3840x2160 full screen: 2880x2160 from 2560x1920
  };
  for (const auto& c : cases) {
    // Sharp at 4.5 expects whole 4 and smooth, leaving 4.5 / 4 = 1.125 to the smooth step. At
    // exactly 3 it needs no smoothing and whole stays 1, as it does at 1.5 and 0.75, where no
    // factor of 2 or more fits.
    const ScalingSteps got = StepsOf(c.filter, c.scale);
    EXPECT_EQ(got.whole, c.whole) << NameOf(c.filter) << " " << c.scale;
    EXPECT_EQ(got.smooth, c.smooth) << NameOf(c.filter) << " " << c.scale;
  }
}

}  // namespace
}  // namespace qv
