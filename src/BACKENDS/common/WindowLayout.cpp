// Placing the picture and the menu in a window of any size.
#include "BACKENDS/common/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Fits the picture and menu into a window and maps window points back. Compute settles the scale
// first and derives every size and origin from it; ToClient and ToMenu undo that placement with
// the stored values.
WindowLayout WindowLayout::Compute(int width, int height, bool fullScreen, bool menuShown,
                                   int menuBarHeight, bool freeScale) {
  WindowLayout l;
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int strip = fullScreen ? 0 : menuBarHeight;
  const double fit = std::min(static_cast<double>(width) / kPictureWidth,
                              static_cast<double>(height) / (kPictureHeight + strip));
  // A 1600 x 1300 window with a strip of 20 fits 2.5 times, so the step is 2: the picture is 1280
  // x 960 at x 160 and y 40 + 300 / 2 = 190.
  l.scale = fullScreen || freeScale || fit < 1 ? fit : std::floor(fit);
  l.pictureWidth = static_cast<int>(std::lround(kPictureWidth * l.scale));
  l.pictureHeight = static_cast<int>(std::lround(kPictureHeight * l.scale));
  const int stripPixels = static_cast<int>(std::lround(strip * l.scale));
  l.pictureX = (width - l.pictureWidth) / 2;
  l.pictureY = stripPixels + (height - stripPixels - l.pictureHeight) / 2;
  if (fullScreen) {
    l.menuX = l.pictureX;
    l.menuY = l.pictureY;
    l.menuWidth = kPictureWidth;
    l.menuHeight = kPictureHeight;
    l.clientTop = menuShown ? menuBarHeight : 0;
  } else {
    l.menuWidth = static_cast<int>(width / l.scale);
    l.menuHeight = static_cast<int>(height / l.scale);
  }
  return l;
}

int WindowLayout::FittingSteps(int workWidth, int workHeight, int unitWidth, int unitHeight,
                               int frameWidth, int frameHeight) {
  constexpr int kPercent = 85;
  // For a work area 1920 wide this leaves 1632 pixels less the frame. Negative room ends as step 1
  // through the max below.
  const int roomW = workWidth * kPercent / 100 - frameWidth;
  const int roomH = workHeight * kPercent / 100 - frameHeight;
  return std::max(1, std::min(roomW / std::max(unitWidth, 1), roomH / std::max(unitHeight, 1)));
}

void WindowLayout::ToClient(double x, double y, int& clientX, int& clientY) const {
  // Flooring sends a point half a picture pixel left of the edge to -1; truncation would put it in
  // column 0.
  clientX = static_cast<int>(std::floor((x - pictureX) / scale));
  clientY = static_cast<int>(std::floor((y - pictureY) / scale)) - clientTop;
}

void WindowLayout::ToMenu(double x, double y, int& menuPointX, int& menuPointY) const {
  menuPointX = static_cast<int>(std::floor((x - menuX) / scale));
  menuPointY = static_cast<int>(std::floor((y - menuY) / scale));
}

}  // namespace qv
