// Canvas: an RGBA picture in floating point with the painting operations the demo's pictures use.
#pragma once

#include <functional>
#include <vector>

#include "PLATFORM/PngFile.h"

namespace qv::demo {

// Straight (not premultiplied) colour, every channel 0 ... 1.
struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

// A colour from 0 ... 255 channels and an opacity 0 ... 1.
Colour Rgb(int r, int g, int b, float a = 1);
Colour Mix(const Colour& from, const Colour& to, float t);
Colour WithAlpha(const Colour& c, float a);

struct Point {
  float x = 0;
  float y = 0;
};
// A closed outline; a shape is any number of them, filled by the nonzero winding rule.
using Polygon = std::vector<Point>;
using Shape = std::vector<Polygon>;

// The colour to paint at a pixel centre.
using Paint = std::function<Colour(float x, float y)>;
Paint Solid(const Colour& c);
// Linear gradient from c0 at (x0, y0) to c1 at (x1, y1), clamped beyond both ends.
Paint Linear(float x0, float y0, const Colour& c0, float x1, float y1, const Colour& c1);

class Canvas {
 public:
  Canvas(int width, int height, const Colour& fill = Colour{0, 0, 0, 0});

  int Width() const { return width_; }
  int Height() const { return height_; }
  const Colour& At(int x, int y) const { return pixels_[Index(x, y)]; }
  Colour& At(int x, int y) { return pixels_[Index(x, y)]; }

  // Paints every pixel over what is there.
  void Fill(const Paint& paint);
  // Paints the shape over what is there, edges anti-aliased by 4 sub-rows and exact span cover.
  void FillShape(const Shape& shape, const Paint& paint);
  void FillPolygon(const Polygon& polygon, const Paint& paint) { FillShape({polygon}, paint); }
  // Source-over of one pixel, with the paint's alpha scaled by coverage; outside pixels ignored.
  void Blend(int x, int y, const Colour& c, float coverage);
  // Adds light: colour times strength times a smooth falloff that reaches 0 at the radius.
  void Glow(float cx, float cy, float radius, const Colour& c, float strength);
  // Composites another canvas with its top-left corner at (x, y).
  void Draw(const Canvas& other, int x, int y);

  // 8-bit RGBA, rounded; fully transparent pixels come out as transparent black.
  RgbaImage ToImage() const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace qv::demo
