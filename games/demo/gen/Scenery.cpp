// Scenery pieces painted with the canvas operations and the noise functions.
#include "Scenery.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Path.h"

namespace qv::demo {

// Paints scenery straight onto a canvas, where later calls cover earlier ones. Outlines come from
// the Path.h builders, colours from a Paint that is given x and y, and scatter from Hash, whose
// second argument differs for each property so that place, size and strength vary separately yet
// repeat for the same seed. Land and VerticalStops draw nothing: they return an outline and a
// Paint for a fill. The Paint of VerticalStops owns its stops and may outlive the call; the list
// must not be empty, and a y outside it takes the first or last colour.
Paint VerticalStops(std::vector<std::pair<float, Colour>> stops) {
  return [stops = std::move(stops)](float, float y) {
    if (y <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
      if (y <= stops[i].first) {
        // y is past the previous stop here, or an earlier turn would have returned, so two stops
        // at the same y never divide by zero.
        const float t = (y - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
        return Mix(stops[i - 1].second, stops[i].second, t);
      }
    }
    return stops.back().second;
  };
}

void PaintSea(Canvas& c, float horizon, const Colour& far, const Colour& near, const Colour& glint,
              uint32_t seed) {
  const auto h = static_cast<float>(c.Height());
  const auto w = static_cast<float>(c.Width());
  c.FillPolygon(Rect(0, horizon, w, h), VerticalStops({{horizon, far}, {h, near}}));
  for (int i = 0; i < 420; ++i) {
    const float depth = Hash(i, 1, seed);  // 0 at the horizon, 1 at the bottom
    // Squaring crowds the glints towards the horizon as perspective does: a depth of 0.5 lands
    // only a quarter of the way down.
    const float y = horizon + (h - horizon) * depth * depth;
    const float x = Hash(i, 2, seed) * w;
    const float length = 6 + 50 * depth * Hash(i, 3, seed);
    const float thickness = 0.6f + 2.2f * depth;
    c.FillShape(Stroke({{x, y}, {x + length, y}}, thickness),
                Solid(WithAlpha(glint, glint.a * (0.25f + 0.5f * Hash(i, 4, seed)))));
  }
}

void PaintStars(Canvas& c, float bottom, int count, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const float x = Hash(i, 11, seed) * static_cast<float>(c.Width());
    const float y = Hash(i, 12, seed) * bottom;
    const float size = Hash(i, 13, seed);
    // One number drives both the third and the last argument, which rise together from 1.5 to 4.5
    // and from 0.35 to 0.95.
    c.Glow(x, y, 1.5f + 3.0f * size * size, Rgb(255, 250, 230), 0.35f + 0.6f * size);
  }
}

void PaintClouds(Canvas& c, float top, float bottom, const Colour& colour, float cover,
                 uint32_t seed) {
  for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
    // Clouds thin out towards the band's edges.
    const float band = (static_cast<float>(y) - top) / (bottom - top);
    // Half a sine wave: 0 at the top row, 1 halfway down and about 0 again at the bottom.
    const float edge = std::sin(band * 3.14159f);
    for (int x = 0; x < c.Width(); ++x) {
      // Stretching y squeezes the noise vertically, which makes the clouds wider than they are
      // tall.
      const float n = Cloudy(static_cast<float>(x), static_cast<float>(y) * 2.2f, 160, seed);
      // Noise up to 1 - cover leaves the sky clear, and 0.25 more gives full strength: with cover
      // 0.5, noise of 0.6 gives 0.4 and 0.75 gives 1.
      const float a = std::clamp((n - (1 - cover)) * 4.0f, 0.0f, 1.0f) * edge;
      if (a > 0) c.Blend(x, y, colour, a * colour.a);
    }
  }
}

Polygon Land(const Polygon& skyline, float bottom) {
  Polygon land = SmoothOpen(skyline);
  // The corners run from the last point back to the first, so the outline does not cross itself.
  // The skyline needs at least one point.
  land.push_back({skyline.back().x, bottom});
  land.push_back({skyline.front().x, bottom});
  return land;
}

void PaintLighthouse(Canvas& c, float baseX, float baseY, float height,
                     const LighthouseLook& look) {
  const float bottomHalf = height * 0.11f;
  const float topHalf = height * 0.07f;
  // The tapering wall takes 78 percent of the height; the gallery, lantern room and dome go above
  // it.
  const float topY = baseY - height * 0.78f;
  auto halfAt = [&](float y) {
    return bottomHalf + (topHalf - bottomHalf) * (baseY - y) / (baseY - topY);
  };
  // Refers to locals such as halfAt, so this Paint must not outlive the call.
  const Paint wall = [&, look](float x, float y) {
    const float half = halfAt(y);
    const float across = std::clamp((x - (baseX - half)) / (2 * half), 0.0f, 1.0f);
    // Six stripes of 13 percent fit into the wall's 78 percent, starting with the wall colour at
    // the base.
    const int stripe = static_cast<int>((baseY - y) / (height * 0.13f));
    const Colour base = stripe % 2 == 1 ? look.band : look.wall;
    // The shade deepens from the left edge to the right. The power holds it back on the left, and
    // 0.85 leaves some base colour at the far edge.
    return Mix(base, look.shade, std::pow(across, 1.6f) * 0.85f);
  };
  c.FillPolygon({{baseX - bottomHalf, baseY},
                 {baseX + bottomHalf, baseY},
                 {baseX + topHalf, topY},
                 {baseX - topHalf, topY}},
                wall);
  // The gallery, the lantern room and the dome.
  const float galleryY = topY;
  const float gallery = topHalf * 1.45f;
  c.FillPolygon(Rect(baseX - gallery, galleryY - height * 0.025f, baseX + gallery, galleryY),
                Solid(look.shade));
  const float roomTop = galleryY - height * 0.12f;
  const float room = topHalf * 0.85f;
  c.FillPolygon(Rect(baseX - room, roomTop, baseX + room, galleryY - height * 0.025f),
                Solid(look.glass));
  for (int i = -1; i <= 1; ++i) {
    const float x = baseX + static_cast<float>(i) * room * 0.6f;
    c.FillShape(
        Stroke({{x, roomTop}, {x, galleryY - height * 0.025f}}, std::max(1.0f, height * 0.006f)),
        Solid(look.shade));
  }
  // From pi to 2 pi the arc passes over the top, as y grows downward.
  const Polygon dome = Arc(baseX, roomTop, room * 1.15f, height * 0.06f, 3.14159f, 6.28318f, 24);
  c.FillPolygon(dome, Solid(look.shade));
  c.FillPolygon(Ellipse(baseX, roomTop - height * 0.065f, height * 0.012f, height * 0.012f, 12),
                Solid(look.shade));
  // The rail of the gallery.
  c.FillShape(Stroke({{baseX - gallery, galleryY - height * 0.05f},
                      {baseX + gallery, galleryY - height * 0.05f}},
                     std::max(1.0f, height * 0.006f)),
              Solid(look.shade));
  // Comes last so that the glow lies over the bars and the dome.
  if (look.lit) {
    c.Glow(baseX, (roomTop + galleryY) / 2, height * 0.3f, Rgb(255, 230, 150), 0.9f);
  }
}

}  // namespace qv::demo
