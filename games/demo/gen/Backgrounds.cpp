// Backgrounds built from the scenery pieces; every number is a position in the 640x480 picture.
#include "Backgrounds.h"

#include <cmath>

#include "Noise.h"
#include "Path.h"
#include "Scenery.h"

namespace qv::demo {
namespace {

// Paints six 640x480 pictures, each on a fresh black canvas that is handed back by value. Painting
// goes from back to front, so the order of calls is the layering: sky, sea, land, buildings, and
// last any light, mist or shadow that tints what lies below it. y grows downwards, so a height
// above the ground is subtracted. Scattered details such as rain, surf and glints take their
// places from Hash, fed with the loop index and fixed numbers, a different middle number for each
// property so that they vary independently.
constexpr int kW = 640;
constexpr int kH = 480;

// The cape seen from the road: the land rises from the left edge of the picture to the right.
void PaintCape(Canvas& c, float horizon, const Colour& near, const Colour& far) {
  // The outline runs on to x 660, past the right edge, so the land does not end inside the
  // picture. The shading starts at horizon - 60, just above the highest point at horizon - 56.
  c.FillPolygon(Land({{300, kH},
                      {360, horizon + 10},
                      {400, horizon - 30},
                      {450, horizon - 48},
                      {520, horizon - 56},
                      {600, horizon - 52},
                      {660, horizon - 50}},
                     kH),
                VerticalStops({{horizon - 60, far}, {kH, near}}));
}

// x is the left edge of the 52-pixel wall and ground its foot. The roof starts at ground - 24, two
// pixels below the wall's top, so no gap shows, and overhangs by 6 on both sides with its ridge
// over the middle, x + 26.
void PaintKeeperHouse(Canvas& c, float x, float ground, const Colour& wall, const Colour& roof,
                      bool windowLit) {
  c.FillPolygon(Rect(x, ground - 26, x + 52, ground), Solid(wall));
  c.FillPolygon({{x - 6, ground - 24}, {x + 26, ground - 44}, {x + 58, ground - 24}}, Solid(roof));
  const Colour window = windowLit ? Rgb(255, 210, 120) : Rgb(40, 40, 60);
  c.FillPolygon(Rect(x + 10, ground - 18, x + 20, ground - 8), Solid(window));
  c.FillPolygon(Rect(x + 32, ground - 18, x + 42, ground - 8), Solid(window));
  // Centred between the two windows and painted last, so the light also spills over the wall and
  // roof.
  if (windowLit) c.Glow(x + 26, ground - 13, 30, Rgb(255, 180, 90), 0.35f);
}

}  // namespace

Canvas PaintDusk() {
  Canvas c(kW, kH, Rgb(0, 0, 0));
  const float horizon = 270;
  c.Fill(VerticalStops({{0, Rgb(58, 46, 110)},
                        {120, Rgb(150, 80, 120)},
                        {210, Rgb(235, 130, 90)},
                        {horizon, Rgb(252, 196, 120)}}));
  // Glow and sun share a centre 8 pixels above the horizon. The disc reaches 18 pixels below the
  // horizon, and the sea painted afterwards covers that part.
  c.Glow(190, horizon - 8, 150, Rgb(255, 170, 90), 0.45f);
  c.FillPolygon(Ellipse(190, horizon - 8, 26, 26), Solid(Rgb(255, 232, 170)));
  PaintClouds(c, 30, 200, Rgb(110, 60, 100, 0.75f), 0.45f, 7);
  PaintSea(c, horizon, Rgb(214, 130, 110), Rgb(40, 36, 78), Rgb(255, 210, 150, 0.8f), 11);
  // The sun's path on the water.
  for (int i = 0; i < 90; ++i) {
    const float depth = Hash(i, 5, 21);
    // Squaring depth crowds the glints towards the horizon, while their spread and size grow with
    // depth itself. For depth 0.5, y is 274 + 210 * 0.25 = 326.5, x lies within 45 of the sun's
    // 190, and the stroke is 36 long and 2 thick.
    const float y = horizon + 4 + (kH - horizon) * depth * depth;
    const float spread = 10 + 70 * depth;
    const float x = 190 + (Hash(i, 6, 21) - 0.5f) * 2 * spread;
    c.FillShape(Stroke({{x - 8 - 20 * depth, y}, {x + 8 + 20 * depth, y}}, 1 + 2 * depth),
                Solid(Rgb(255, 228, 160, 0.8f)));
  }
  PaintCape(c, horizon, Rgb(22, 18, 34), Rgb(62, 40, 64));
  // House and tower get feet at y 230 and 220, a little below the cape's edge at their places, so
  // no sky shows under them.
  PaintKeeperHouse(c, 455, horizon - 40, Rgb(70, 52, 66), Rgb(40, 28, 42), true);
  PaintLighthouse(c, 560, horizon - 50, 190,
                  LighthouseLook{Rgb(246, 226, 210), Rgb(196, 70, 70), Rgb(70, 46, 70),
                                 Rgb(255, 226, 160), true});
  return c;
}

// The solid things come first, then the lamp's glow, then the shadow. A shape added after those
// two would look unlit.
Canvas PaintRoom() {
  Canvas c(kW, kH, Rgb(0, 0, 0));
  const float floorY = 330;
  // Wall of vertical planks, each a little different, with a faint grain.
  for (int plank = 0; plank < 14; ++plank) {
    // Boards are 47 pixels wide with a 1-pixel dark seam. The fourteenth starts at 624, so the row
    // reaches past the right edge at 640.
    const float x0 = static_cast<float>(plank) * 48;
    // One factor between 0.85 and 1.15 scales all three channels, so boards differ in brightness
    // but hardly in hue.
    const float tone = 0.85f + 0.3f * Hash(plank, 0, 3);
    const Colour base =
        Rgb(static_cast<int>(120 * tone), static_cast<int>(78 * tone), static_cast<int>(48 * tone));
    c.FillPolygon(Rect(x0, 0, x0 + 47, floorY), [base, plank](float x, float y) {
      // Scaling x by 6 and y by a quarter makes the noise change 24 times faster across than down,
      // which stretches it into upright grain.
      const float grain = ValueNoise(x * 6, y * 0.25f, 40, 100 + plank);
      return Mix(base, Rgb(60, 36, 22), grain * 0.35f);
    });
    c.FillPolygon(Rect(x0 + 47, 0, x0 + 48, floorY), Solid(Rgb(40, 24, 16)));
  }
  // Floor boards running into the room.
  c.FillPolygon(Rect(0, floorY, kW, kH),
                VerticalStops({{floorY, Rgb(70, 44, 30)}, {kH, Rgb(104, 68, 44)}}));
  for (int i = -8; i <= 8; ++i) {
    // Seams are 24 apart at the wall and 60 apart at the bottom edge, so their lines would all
    // meet at (320, 230). Moving floorY or either spacing moves that vanishing point.
    const float x = 320 + static_cast<float>(i) * 60;
    c.FillShape(Stroke({{320 + static_cast<float>(i) * 24, floorY}, {x, kH}}, 1.5f),
                Solid(Rgb(40, 26, 18, 0.8f)));
  }
  // The window with the storm behind it.
  c.FillPolygon(Rect(384, 56, 566, 236), Solid(Rgb(54, 34, 22)));
  c.FillPolygon(Rect(396, 68, 554, 224),
                VerticalStops({{68, Rgb(14, 18, 40)}, {224, Rgb(34, 44, 74)}}));
  for (int i = 0; i < 60; ++i) {
    const float x = 396 + Hash(i, 1, 9) * 158;
    // The range is 140, not the full 156 of the glass, because a streak falls 14 further: the
    // lowest ends at 68 + 140 + 14 = 222, above the glass's lower edge at 224.
    const float y = 68 + Hash(i, 2, 9) * 140;
    c.FillShape(Stroke({{x, y}, {x - 5, y + 14}}, 1), Solid(Rgb(150, 170, 210, 0.6f)));
  }
  // The bars cross at the middle of the glass, (475, 146), and are painted after the rain so that
  // it stays behind them.
  c.FillPolygon(Rect(472, 68, 478, 224), Solid(Rgb(54, 34, 22)));
  c.FillPolygon(Rect(396, 143, 554, 149), Solid(Rgb(54, 34, 22)));
  c.FillPolygon(Rect(378, 232, 572, 244), Solid(Rgb(84, 54, 34)));
  // A shelf with books and bottles on the left wall.
  c.FillPolygon(Rect(30, 150, 240, 160), Solid(Rgb(70, 42, 26)));
  const Colour books[] = {Rgb(120, 40, 40), Rgb(40, 70, 110), Rgb(150, 120, 60), Rgb(60, 90, 60)};
  for (int i = 0; i < 9; ++i) {
    const float x = 40 + static_cast<float>(i) * 16;
    // Heights vary from 34 to 48, measured up from the shelf's top at 150. The last book ends at x
    // 181, clear of the first bottle at 196.
    const float h = 34 + 14 * Hash(i, 3, 4);
    c.FillPolygon(Rect(x, 150 - h, x + 13, 150), Solid(books[i % 4]));
  }
  c.FillPolygon(RoundRect(196, 112, 214, 150, 5), Solid(Rgb(60, 110, 100, 0.9f)));
  c.FillPolygon(RoundRect(218, 122, 232, 150, 4), Solid(Rgb(110, 80, 50, 0.9f)));
  // A framed picture of a ship.
  c.FillPolygon(Rect(270, 70, 350, 130), Solid(Rgb(50, 30, 20)));
  c.FillPolygon(Rect(276, 76, 344, 124), Solid(Rgb(200, 190, 160)));
  c.FillPolygon({{290, 108}, {330, 108}, {324, 116}, {296, 116}}, Solid(Rgb(60, 50, 60)));
  c.FillPolygon({{309, 82}, {309, 106}, {326, 106}}, Solid(Rgb(240, 236, 226)));
  // The table and the oil lamp on it.
  c.FillPolygon({{40, 300}, {350, 300}, {370, 322}, {20, 322}}, Solid(Rgb(96, 60, 36)));
  c.FillPolygon(Rect(20, 322, 370, 332), Solid(Rgb(64, 40, 24)));
  c.FillPolygon(Rect(40, 332, 54, 430), Solid(Rgb(60, 38, 22)));
  c.FillPolygon(Rect(336, 332, 350, 430), Solid(Rgb(60, 38, 22)));
  c.FillPolygon(Ellipse(190, 292, 24, 9), Solid(Rgb(120, 90, 40)));
  c.FillPolygon(
      SmoothClosed({{176, 286}, {170, 260}, {180, 236}, {200, 236}, {210, 260}, {204, 286}}),
      Solid(Rgb(240, 230, 200, 0.55f)));
  // Painted after the translucent glass so that the flame keeps its full colour.
  c.FillPolygon(Ellipse(190, 262, 5, 10), Solid(Rgb(255, 220, 120)));
  // A wide, weak glow lights the room and a small, stronger one makes the flame's halo. Both share
  // a centre.
  c.Glow(190, 258, 280, Rgb(255, 170, 80), 0.38f);
  c.Glow(190, 258, 60, Rgb(255, 220, 150), 0.5f);
  // The corners fall into shadow.
  c.Fill([](float x, float y) {
    // Darkness grows with the squared distance from (220, 250), near the lamp, and stops at 0.75
    // so that far corners keep some detail. The top left corner gets about 0.6, while the bottom
    // right would reach 0.95 and is capped.
    const float dx = (x - 220) / 520;
    const float dy = (y - 250) / 360;
    return Rgb(10, 6, 4, std::min(0.75f, (dx * dx + dy * dy) * 0.9f));
  });
  return c;
}

Canvas PaintStorm() {
  Canvas c(kW, kH, Rgb(0, 0, 0));
  const float horizon = 300;
  c.Fill(VerticalStops({{0, Rgb(8, 10, 22)}, {horizon, Rgb(34, 40, 62)}}));
  PaintClouds(c, 0, 260, Rgb(52, 58, 80, 0.9f), 0.6f, 31);
  PaintSea(c, horizon, Rgb(30, 36, 58), Rgb(6, 8, 18), Rgb(140, 160, 190, 0.7f), 33);
  // Rocks at the foot of the tower, with surf breaking on them.
  const Polygon rocks = SmoothClosed({{190, 350},
                                      {240, 318},
                                      {300, 326},
                                      {360, 314},
                                      {430, 330},
                                      {470, 360},
                                      {420, 372},
                                      {250, 372}});
  c.FillPolygon(rocks, VerticalStops({{310, Rgb(40, 40, 52)}, {372, Rgb(14, 14, 22)}}));
  for (int i = 0; i < 26; ++i) {
    const float x = 200 + Hash(i, 1, 35) * 270;
    // The surf lies between y 356 and 378, across the rocks' lower edge at 372. At 0.3 opacity,
    // overlapping patches build up into denser foam.
    const float y = 356 + Hash(i, 2, 35) * 22;
    c.FillPolygon(Ellipse(x, y, 4 + 9 * Hash(i, 3, 35), 1 + 2 * Hash(i, 4, 35), 16),
                  Solid(Rgb(170, 180, 204, 0.3f)));
  }
  // Comes after the rocks, with its foot at y 330, below their upper edge there, so the tower
  // stands on them.
  PaintLighthouse(c, 320, 330, 300,
                  LighthouseLook{Rgb(96, 100, 118), Rgb(76, 46, 56), Rgb(20, 22, 36),
                                 Rgb(170, 160, 120), false});
  return c;
}

// Sky and sea share one gradient here: the stops at 210 and 211 are a single pixel apart, which
// draws the horizon as a hard line. The clouds end at 200, above it.
Canvas PaintLampRoom() {
  Canvas c(kW, kH, Rgb(0, 0, 0));
  // The glazing all round, with the night sea behind it.
  c.Fill(VerticalStops({{0, Rgb(10, 14, 30)},
                        {210, Rgb(28, 36, 62)},
                        {211, Rgb(18, 24, 44)},
                        {320, Rgb(8, 10, 22)}}));
  PaintClouds(c, 30, 200, Rgb(40, 46, 70, 0.8f), 0.5f, 41);
  for (int i = 0; i < 7; ++i) {
    const float x = static_cast<float>(i) * 110 - 20;
    c.FillPolygon(Rect(x, 0, x + 10, 320), Solid(Rgb(34, 34, 40)));
  }
  c.FillPolygon(Rect(0, 28, kW, 36), Solid(Rgb(34, 34, 40)));
  // Starts at 300 although the glazing bars and the sea gradient go on to 320, so it hides their
  // lower ends.
  c.FillPolygon(Rect(0, 300, kW, 480),
                VerticalStops({{300, Rgb(52, 50, 56)}, {480, Rgb(26, 24, 30)}}));
  // Floor grating.
  for (int i = 0; i < 20; ++i) {
    // The square widens the gaps towards the viewer: 0.3 pixels between the first two lines, 5.7
    // between the tenth and eleventh.
    const float y = 380 + static_cast<float>(i * i) * 0.3f;
    c.FillShape(Stroke({{0, y}, {kW, y}}, 1), Solid(Rgb(16, 16, 20, 0.8f)));
  }
  // The great lens: a glass drum ribbed with prisms, a bull's-eye in its middle, brass above
  // and below.
  const float cx = 320;
  // The points mirror each other about cx, so a change on one side needs its twin on the other.
  const Polygon drum = SmoothClosed({{cx, 56},
                                     {cx + 70, 62},
                                     {cx + 96, 150},
                                     {cx + 100, 240},
                                     {cx + 96, 330},
                                     {cx + 70, 370},
                                     {cx, 376},
                                     {cx - 70, 370},
                                     {cx - 96, 330},
                                     {cx - 100, 240},
                                     {cx - 96, 150},
                                     {cx - 70, 62}});
  c.FillPolygon(drum,
                Linear(cx - 100, 0, Rgb(170, 196, 190, 0.9f), cx + 100, 0, Rgb(40, 60, 66, 0.9f)));
  for (int i = 1; i < 16; ++i) {
    const float y = 56 + static_cast<float>(i) * 20;
    const float t = (y - 240) / 190;
    // Half the width of an ellipse centred at y 240, which the ribs follow: at y 76 it is about
    // 50, near y 240 about 100. The ribs stay within 164 of the centre; the max keeps the root
    // valid if one is placed beyond 190.
    const float half = 100 * std::sqrt(std::max(0.0f, 1 - t * t));
    c.FillShape(Stroke({{cx - half + 4, y}, {cx + half - 4, y}}, 1.5f),
                Solid(Rgb(220, 236, 230, 0.45f)));
  }
  // Goes from the largest ring to the smallest because each is a filled ellipse; the other way
  // round, the big one would cover the rest.
  for (int ring = 4; ring >= 1; --ring) {
    const float r = static_cast<float>(ring) * 11;
    c.FillPolygon(Ellipse(cx, 240, r, r * 1.1f),
                  Solid(ring % 2 == 0 ? Rgb(120, 150, 146, 0.9f) : Rgb(190, 210, 200, 0.9f)));
  }
  c.FillPolygon(Rect(cx - 86, 40, cx + 86, 58), Solid(Rgb(150, 120, 60)));
  c.FillPolygon(Rect(cx - 90, 372, cx + 90, 394), Solid(Rgb(120, 96, 50)));
  // The lever panel on the right, with the red and the blue lever.
  c.FillPolygon(RoundRect(470, 250, 590, 380, 6), Solid(Rgb(70, 70, 66)));
  c.FillPolygon(RoundRect(478, 258, 582, 372, 4), Solid(Rgb(96, 94, 86)));
  c.FillShape(Stroke({{505, 350}, {500, 282}}, 6), Solid(Rgb(40, 40, 40)));
  c.FillPolygon(Ellipse(500, 280, 11, 11), Solid(Rgb(210, 40, 40)));
  c.FillShape(Stroke({{555, 350}, {560, 282}}, 6), Solid(Rgb(40, 40, 40)));
  c.FillPolygon(Ellipse(560, 280, 11, 11), Solid(Rgb(50, 90, 210)));
  // Painted over the levers' lower ends at y 350, so both seem to come out of the slot.
  c.FillPolygon(Rect(488, 346, 572, 356), Solid(Rgb(40, 40, 40)));
  return c;
}

Canvas PaintShore() {
  Canvas c(kW, kH, Rgb(0, 0, 0));
  const float horizon = 250;
  c.Fill(VerticalStops({{0, Rgb(6, 8, 20)}, {horizon, Rgb(40, 48, 70)}}));
  // Stars come before the clouds, which then hide those behind them.
  PaintStars(c, 150, 40, 51);
  PaintClouds(c, 0, 180, Rgb(30, 34, 54, 0.9f), 0.55f, 52);
  PaintSea(c, horizon, Rgb(36, 44, 66), Rgb(6, 8, 16), Rgb(120, 140, 170, 0.6f), 53);
  // The headland far off on the left with its tower.
  c.FillPolygon(Land({{-10, 262}, {40, 236}, {110, 240}, {170, 246}, {230, 258}, {240, 262}}, 264),
                Solid(Rgb(14, 16, 26)));
  PaintLighthouse(
      c, 120, 250, 120,
      LighthouseLook{Rgb(80, 84, 100), Rgb(70, 46, 56), Rgb(18, 20, 32), Rgb(60, 60, 70), false});
  // The pier runs from the viewer out to sea.
  const Paint boards = [](float x, float y) {
    // The fraction marks the seams between boards: y 304 gives 106.4 + 9.6 = 116.02, below 0.15
    // and so a dark seam, while y 302 gives 115.50, plain board. The pier starts at y 300, which
    // keeps the divisor at 100 or more; a pier reaching up to y 200 would divide by zero.
    const float row = std::fmod(y * 0.35f + 1000.0f / (y - 200), 1.0f);
    return Mix(Rgb(46, 40, 38), Rgb(24, 20, 20),
               row < 0.15f ? 0.8f : 0.1f * Hash(static_cast<int>(x) / 8, static_cast<int>(y), 55));
  };
  c.FillPolygon({{370, 300}, {430, 300}, {600, kH}, {260, kH}}, boards);
  for (int i = 0; i < 6; ++i) {
    const float t = static_cast<float>(i) / 5;
    // Position, height, width and offsets all use t * t, so the posts crowd together far out and
    // stay 10 pixels outside the pier's edges. The 110 and 170 below are how far those edges
    // spread by the bottom, and must change with the pier's corners. For i = 2, y is 328.8 and
    // left 342.4, beside an edge at 352.4.
    const float y = 300 + 180 * t * t;
    const float h = 16 + 80 * t * t;
    const float w = 3 + 9 * t * t;
    const float left = 370 - 110 * t * t - 10;
    const float right = 430 + 170 * t * t + 10;
    c.FillPolygon(Rect(left - w, y - h, left, y + 4), Solid(Rgb(22, 18, 18)));
    c.FillPolygon(Rect(right, y - h, right + w, y + 4), Solid(Rgb(22, 18, 18)));
  }
  // Mist lying over the water.
  c.Fill([](float x, float y) {
    const float d = (y - 250) / 40;
    // A soft band centred on the horizon at 250, down to 37% of its strength 40 pixels away.
    // Coming last, it also veils the headland and the far end of the pier.
    const float band = std::exp(-d * d);
    return Rgb(150, 160, 180, band * (0.25f + 0.3f * Cloudy(x, y * 3, 120, 57)));
  });
  return c;
}

Canvas PaintDawn() {
  Canvas c(kW, kH, Rgb(0, 0, 0));
  const float horizon = 280;
  c.Fill(VerticalStops({{0, Rgb(84, 116, 176)},
                        {140, Rgb(196, 170, 190)},
                        {230, Rgb(252, 190, 150)},
                        {horizon, Rgb(255, 228, 176)}}));
  c.Glow(420, horizon, 200, Rgb(255, 190, 120), 0.28f);
  // Only half a turn, centred on the horizon itself, unlike the full disc at dusk.
  c.FillPolygon(Arc(420, horizon, 34, 34, 3.14159f, 6.28318f, 32), Solid(Rgb(255, 244, 210)));
  PaintClouds(c, 40, 190, Rgb(250, 200, 200, 0.6f), 0.4f, 61);
  PaintSea(c, horizon, Rgb(236, 190, 160), Rgb(60, 86, 126), Rgb(255, 236, 190, 0.85f), 63);
  c.FillPolygon({{0, 300}, {120, 296}, {200, 312}, {240, kH}, {0, kH}}, Solid(Rgb(56, 50, 70)));
  // The land's edge is at about y 298 where x is 70, so a foot at 300 rests on it.
  PaintLighthouse(c, 70, 300, 200,
                  LighthouseLook{Rgb(250, 240, 230), Rgb(200, 80, 80), Rgb(110, 96, 120),
                                 Rgb(220, 220, 230), false});
  // With false the windows are dark and the glow is left out.
  PaintKeeperHouse(c, 120, 302, Rgb(110, 96, 110), Rgb(80, 64, 80), false);
  return c;
}

}  // namespace qv::demo
