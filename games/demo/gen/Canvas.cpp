// Canvas painting: anti-aliased shape filling by scan lines, blending and light.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace qv::demo {
namespace {

// Paints into a grid of straight-alpha float pixels. Fill, FillShape and Draw ask a paint or
// another canvas for a colour at each pixel and pass it to Blend, which clips and composites it;
// Glow bypasses Blend and adds light straight to the pixels. Since every operation works on what
// is already there, the order of calls decides the picture. ToImage rounds the result to bytes at
// the end, so no precision is lost between layers.
constexpr int kSubRows = 4;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

struct Edge {
  Point from;
  Point to;
};

struct Crossing {
  float x;
  int direction;
};

}  // namespace

Colour Rgb(int r, int g, int b, float a) {
  return Colour{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, a};
}

Colour Mix(const Colour& from, const Colour& to, float t) {
  return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Colour WithAlpha(const Colour& c, float a) { return Colour{c.r, c.g, c.b, a}; }

Paint Solid(const Colour& c) {
  // The colour is captured by value, so the paint stays valid after the caller's temporary is
  // gone.
  return [c](float, float) { return c; };
}

Paint Linear(float x0, float y0, const Colour& c0, float x1, float y1, const Colour& c1) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  // The floor on the squared length avoids dividing by zero when both ends coincide; dx and dy are
  // then 0, so the paint is c0 everywhere.
  const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) {
    // Projects the point onto the line between the ends: with ends at x 30 and 240 on one y, x 135
    // gives t = 105 * 210 / 44100 = 0.5.
    return Mix(c0, c1, Clamp01(((x - x0) * dx + (y - y0) * dy) / length2));
  };
}

Canvas::Canvas(int width, int height, const Colour& fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Fill(const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Blend(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 1.0f);
    }
  }
}

void Canvas::FillShape(const Shape& shape, const Paint& paint) {
  std::vector<Edge> edges;
  float top = 1e30f;
  float bottom = -1e30f;
  for (const Polygon& polygon : shape) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Point& a = polygon[i];
      const Point& b = polygon[(i + 1) % polygon.size()];
      top = std::min(top, a.y);
      bottom = std::max(bottom, a.y);
      // Horizontal edges never cross a sub-row, and leaving them out lets a flat shape end at the
      // empty check below.
      if (a.y != b.y) edges.push_back(Edge{a, b});
    }
  }
  if (edges.empty()) return;
  const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
  const int lastRow = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
  std::vector<float> cover(static_cast<size_t>(width_) + 1);
  std::vector<Crossing> crossings;
  for (int y = firstRow; y <= lastRow; ++y) {
    std::fill(cover.begin(), cover.end(), 0.0f);
    int minX = width_;
    int maxX = -1;
    for (int k = 0; k < kSubRows; ++k) {
      // Samples lie in the middle of each quarter row, at y + 0.125, 0.375, 0.625 and 0.875.
      const float sy = static_cast<float>(y) + (static_cast<float>(k) + 0.5f) / kSubRows;
      crossings.clear();
      for (const Edge& e : edges) {
        // The upper end counts and the lower one does not, so a vertex shared by two edges running
        // the same way is crossed once and the winding stays balanced. The strict comparison also
        // rules out a zero divisor below.
        const bool down = e.from.y <= sy && sy < e.to.y;
        const bool up = e.to.y <= sy && sy < e.from.y;
        if (!down && !up) continue;
        const float t = (sy - e.from.y) / (e.to.y - e.from.y);
        crossings.push_back(Crossing{e.from.x + t * (e.to.x - e.from.x), down ? 1 : -1});
      }
      std::sort(crossings.begin(), crossings.end(),
                [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int winding = 0;
      // Crossings are taken in order of x, and the stretch up to the next one is inside while the
      // running sum is not 0. Overlapping outlines of the same direction merge; one of opposite
      // direction cuts a hole.
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].direction;
        if (winding == 0) continue;
        const float xa = std::max(0.0f, crossings[i].x);
        const float xb = std::min(static_cast<float>(width_), crossings[i + 1].x);
        if (xb <= xa) continue;
        const int pa = static_cast<int>(xa);
        const int pb = std::min(width_ - 1, static_cast<int>(xb));
        for (int px = pa; px <= pb; ++px) {
          const float lo = std::max(xa, static_cast<float>(px));
          const float hi = std::min(xb, static_cast<float>(px + 1));
          // Adds the exact width covered, weighted by a quarter: a span from 2.25 to 4.5 gives
          // pixel 2 0.1875, pixel 3 0.25 and pixel 4 0.125.
          if (hi > lo) cover[static_cast<size_t>(px)] += (hi - lo) / kSubRows;
        }
        minX = std::min(minX, pa);
        maxX = std::max(maxX, pb);
      }
    }
    // With no span in the row, minX is still width_ and maxX -1, so nothing is painted.
    for (int x = minX; x <= maxX; ++x) {
      const float c = cover[static_cast<size_t>(x)];
      if (c <= 0.0f) continue;
      Blend(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
            std::min(c, 1.0f));
    }
  }
}

void Canvas::Blend(int x, int y, const Colour& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Colour& d = pixels_[Index(x, y)];
  const float sa = Clamp01(c.a * coverage);
  const float da = d.a * (1.0f - sa);
  const float oa = sa + da;
  // Nothing visible remains, and dividing by oa would fail, so the pixel becomes transparent
  // black.
  if (oa <= 0.0f) {
    d = Colour{0, 0, 0, 0};
    return;
  }
  // Dividing by the combined alpha keeps the colour straight: half-opaque white over opaque black
  // gives 0.5, while over an empty pixel it stays white with alpha 0.5.
  d.r = (c.r * sa + d.r * da) / oa;
  d.g = (c.g * sa + d.g * da) / oa;
  d.b = (c.b * sa + d.b * da) / oa;
  d.a = oa;
}

void Canvas::Glow(float cx, float cy, float radius, const Colour& c, float strength) {
  const int x0 = std::max(0, static_cast<int>(cx - radius));
  const int x1 = std::min(width_ - 1, static_cast<int>(cx + radius));
  const int y0 = std::max(0, static_cast<int>(cy - radius));
  const int y1 = std::min(height_ - 1, static_cast<int>(cy + radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / radius;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / radius;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= 1.0f) continue;
      // The falloff is 1 at the centre, 0.5625 at half the radius and 0 at the rim. Alpha is left
      // alone, so light on a transparent pixel stays invisible.
      const float f = (1.0f - d2) * (1.0f - d2) * strength;
      Colour& p = pixels_[Index(x, y)];
      p.r = Clamp01(p.r + c.r * f);
      p.g = Clamp01(p.g + c.g * f);
      p.b = Clamp01(p.b + c.b * f);
    }
  }
}

void Canvas::Draw(const Canvas& other, int x, int y) {
  for (int sy = 0; sy < other.height_; ++sy) {
    for (int sx = 0; sx < other.width_; ++sx) Blend(x + sx, y + sy, other.At(sx, sy), 1.0f);
  }
}

RgbaImage Canvas::ToImage() const {
  RgbaImage image;
  image.width = width_;
  image.height = height_;
  image.pixels.reserve(pixels_.size() * 4);
  for (const Colour& c : pixels_) {
    const uint8_t a = ToByte(c.a);
    // The test uses the rounded alpha, so a pixel too faint to reach level 1 also loses its
    // colour.
    image.pixels.push_back(a == 0 ? 0 : ToByte(c.r));
    image.pixels.push_back(a == 0 ? 0 : ToByte(c.g));
    image.pixels.push_back(a == 0 ? 0 : ToByte(c.b));
    image.pixels.push_back(a);
  }
  return image;
}

}  // namespace qv::demo
