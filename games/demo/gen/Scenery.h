// Scenery: the pieces the demo's backgrounds share (sky, sea, stars, clouds, the lighthouse).
#pragma once

#include <utility>
#include <vector>

#include "Canvas.h"

namespace qv::demo {

// A vertical gradient through colour stops given as (y, colour), y growing.
Paint VerticalStops(std::vector<std::pair<float, Colour>> stops);

// Sea from the horizon to the bottom edge, with wave glints thickening towards the viewer.
void PaintSea(Canvas& c, float horizon, const Colour& far, const Colour& near, const Colour& glint,
              uint32_t seed);
void PaintStars(Canvas& c, float bottom, int count, uint32_t seed);
// Soft clouds of the colour over the band top ... bottom; cover 0 ... 1 sets how much sky.
void PaintClouds(Canvas& c, float top, float bottom, const Colour& colour, float cover,
                 uint32_t seed);

// Land under a smooth skyline through the points, down to the bottom edge.
Polygon Land(const Polygon& skyline, float bottom);

struct LighthouseLook {
  Colour wall;
  Colour band;
  Colour shade;  // the unlit side
  Colour glass;  // the lantern room
  bool lit = false;
};
// A tower standing at (baseX, baseY) of the given height.
void PaintLighthouse(Canvas& c, float baseX, float baseY, float height, const LighthouseLook& look);

}  // namespace qv::demo
