// WindowLayout: where a drawn window puts its menu strip and the scaled 640x480 picture, and
// how a point of the window maps back to the picture's client area and to the menu.
//
// Sizes are the window's drawable pixels. The menu is laid out in picture pixels and drawn at
// the picture's scale. In the window the strip spans the top and the picture sits below it,
// scaled in whole steps unless free scaling is asked for (or the window is too small for one
// step). In full screen the picture fills the desktop with its aspect kept, and a shown strip
// covers the picture's top rows: the client area then starts below it.
#pragma once

namespace qv {

struct WindowLayout {
  static constexpr int kPictureWidth = 640;
  static constexpr int kPictureHeight = 480;

  // Output.
  double scale = 1;                // window pixels per picture pixel
  int pictureX = 0, pictureY = 0;  // the 640x480 picture's top left corner
  int pictureWidth = 0, pictureHeight = 0;
  int menuX = 0, menuY = 0;           // origin of the menu's coordinates
  int menuWidth = 0, menuHeight = 0;  // room for the strip and its drop-downs, picture pixels
  int clientTop = 0;                  // picture rows hidden under a shown strip (full screen)

  bool operator==(const WindowLayout&) const = default;

  // Lays out a window of width x height; menuBarHeight in picture pixels.
  static WindowLayout Compute(int width, int height, bool fullScreen, bool menuShown,
                              int menuBarHeight, bool freeScale);
  // The largest whole step, at least 1, at which a window of step * unit plus frame (in pixels,
  // each way) fits in about 85 % of a work area of workWidth x workHeight.
  static int FittingSteps(int workWidth, int workHeight, int unitWidth, int unitHeight,
                          int frameWidth, int frameHeight);
  // The client-area coordinates of a window point (may lie outside the 640x480 picture).
  void ToClient(double x, double y, int& clientX, int& clientY) const;
  // The menu coordinates of a window point.
  void ToMenu(double x, double y, int& menuPointX, int& menuPointY) const;
};

}  // namespace qv
