// Outline builders: every curve becomes a polygon fine enough for the anti-aliased fill.
#include "Path.h"

#include <cmath>
#include <numbers>

namespace qv::demo {
namespace {

// Turns shapes into lists of points; nothing is drawn here. Ellipses and rounded corners go
// through Arc, strokes put an Ellipse on each point, and both smooth curves sample CatmullRom this
// many times per span. A span leaves out its own end, because the next span begins there. No state
// is kept between calls.
constexpr int kSpanSteps = 8;

// Runs from p1 at t = 0 to p2 at t = 1. p0 and p3 only set the slopes there, (p2 - p0) / 2 and (p3
// - p1) / 2, so neighbouring spans meet without a kink.
Point CatmullRom(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  auto blend = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                   (-a + 3 * b - 3 * c + d) * t3);
  };
  return Point{blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

Polygon Ellipse(float cx, float cy, float rx, float ry, int steps) {
  return Arc(cx, cy, rx, ry, 0, 2 * std::numbers::pi_v<float>, steps);
}

Polygon Rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Polygon RoundRect(float x0, float y0, float x1, float y1, float radius) {
  constexpr float kPi = std::numbers::pi_v<float>;
  Polygon out;
  auto corner = [&](float cx, float cy, float a0) {
    const Polygon arc = Arc(cx, cy, radius, radius, a0, a0 + kPi / 2, 8);
    out.insert(out.end(), arc.begin(), arc.end());
  };
  // Clockwise on screen from the top right. Each arc ends where a straight side begins, so the
  // sides need no points of their own.
  corner(x1 - radius, y0 + radius, -kPi / 2);
  corner(x1 - radius, y1 - radius, 0);
  corner(x0 + radius, y1 - radius, kPi / 2);
  corner(x0 + radius, y0 + radius, kPi);
  return out;
}

Polygon Arc(float cx, float cy, float rx, float ry, float a0, float a1, int steps) {
  Polygon out;
  // Both ends count, so 8 steps give 9 points. With steps at 0 the fraction would be 0 / 0.
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(Point{cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

Polygon SmoothClosed(const Polygon& c) {
  Polygon out;
  const size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    for (int s = 0; s < kSpanSteps; ++s) {
      // Adding n before taking 1 off keeps the unsigned index from wrapping: with n = 5 the point
      // before 0 is 4.
      out.push_back(CatmullRom(c[(i + n - 1) % n], c[i], c[(i + 1) % n], c[(i + 2) % n],
                               static_cast<float>(s) / kSpanSteps));
    }
  }
  return out;
}

Polygon SmoothOpen(const Polygon& c) {
  Polygon out;
  const size_t n = c.size();
  // There is no span to sample, and c.back() below needs a point.
  if (n < 2) return c;
  for (size_t i = 0; i + 1 < n; ++i) {
    // At the ends the outermost point stands in for its missing neighbour.
    const Point& before = c[i == 0 ? 0 : i - 1];
    const Point& after = c[i + 2 < n ? i + 2 : n - 1];
    for (int s = 0; s < kSpanSteps; ++s) {
      out.push_back(CatmullRom(before, c[i], c[i + 1], after, static_cast<float>(s) / kSpanSteps));
    }
  }
  // The last span stops at t = 7/8, so the final control point is added here.
  out.push_back(c.back());
  return out;
}

Shape Stroke(const Polygon& points, float width) {
  Shape out;
  const float h = width / 2;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[i + 1];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A repeated point has no direction and would divide by zero; its round join is still added
    // below.
    if (length <= 0) continue;
    // The normal, scaled to half the width: a step of (10, 0) with width 4 gives (0, 2).
    const float nx = -dy / length * h;
    const float ny = dx / length * h;
    // Same turning sense as the round joins, so that overlaps add up instead of cancelling.
    out.push_back(
        {{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}});
  }
  for (const Point& p : points) out.push_back(Ellipse(p.x, p.y, h, h, 12));
  return out;
}

Polygon Transform(const Polygon& p, float sx, float sy, float dx, float dy) {
  Polygon out;
  out.reserve(p.size());
  for (const Point& q : p) out.push_back(Point{q.x * sx + dx, q.y * sy + dy});
  return out;
}

}  // namespace qv::demo
