// Outline builders for the demo's pictures: ellipses, rectangles, smooth curves and strokes.
#pragma once

#include "Canvas.h"

namespace qv::demo {

Polygon Ellipse(float cx, float cy, float rx, float ry, int steps = 72);
Polygon Rect(float x0, float y0, float x1, float y1);
Polygon RoundRect(float x0, float y0, float x1, float y1, float radius);
// Points on a circle arc from angle a0 to a1 (radians, 0 = right, growing clockwise on screen).
Polygon Arc(float cx, float cy, float rx, float ry, float a0, float a1, int steps = 24);
// A smooth closed outline through the control points (Catmull-Rom, 8 points per span).
Polygon SmoothClosed(const Polygon& controls);
// A smooth open curve through the control points.
Polygon SmoothOpen(const Polygon& controls);
// A line of the given width along the points, with round joins and ends.
Shape Stroke(const Polygon& points, float width);
// The polygon moved by (dx, dy) and scaled by (sx, sy) about the origin first.
Polygon Transform(const Polygon& p, float sx, float sy, float dx, float dy);

}  // namespace qv::demo
