// Sprites painted as flat-shaded cut-outs with soft edges.
#include "Figures.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Path.h"

namespace qv::demo {
namespace {

// Builds each sprite on its own transparent canvas, from the back layer to the front, so the order
// of the fills decides what hides what. Characters, ship and postcard are stacks of outlines
// filled with flat colours or the sideways gradient of Shaded. Beam, glow, fog and shade are
// instead computed per pixel by a paint function, and the rain is scattered by Hash. Coordinates
// are pixels of the sprite's own canvas, so moving one part means moving the parts that overlap
// it.
constexpr float kPi = 3.14159265f;

// Light from the upper left: the far side of a part falls into shade.
Paint Shaded(const Colour& lit, const Colour& shade, float x0, float x1) {
  // Both ends share y 0, so the colour depends on x alone; x0 and x1 should be the left and right
  // limits of the part, as the gradient is clamped beyond them.
  return Linear(x0, 0, lit, x1, 0, shade);
}

// A closed eye is a single stroked arc around a point 3 pixels lower; an open one is a dark oval
// with a white highlight up and to the left, matching the light.
void PaintEye(Canvas& c, float x, float y, bool closed) {
  if (closed) {
    c.FillShape(Stroke(Arc(x, y + 3, 6, 5, kPi * 1.1f, kPi * 1.9f, 8), 2.2f),
                Solid(Rgb(50, 30, 30)));
    return;
  }
  c.FillPolygon(Ellipse(x, y, 5, 7, 20), Solid(Rgb(50, 30, 34)));
  c.FillPolygon(Ellipse(x - 1.5f, y - 2.5f, 1.6f, 1.6f, 8), Solid(Rgb(255, 255, 255)));
}

}  // namespace

Canvas PaintKeeper() {
  Canvas c(260, 420);
  // The coat, wide at the shoulders, with the arms hanging at its sides.
  const Polygon coat = SmoothClosed({{130, 132},
                                     {186, 146},
                                     {222, 170},
                                     {236, 250},
                                     {240, 350},
                                     {226, 420},
                                     {34, 420},
                                     {20, 350},
                                     {24, 250},
                                     {38, 170},
                                     {74, 146}});
  // The outline mirrors around x 130 and runs down to the canvas edge at 420, so the figure is cut
  // off there rather than ending in a hem.
  c.FillPolygon(coat, Shaded(Rgb(72, 86, 120), Rgb(26, 30, 48), 30, 240));
  // These partly transparent strokes let the coat's shading show through; the two outer ones mark
  // the arms off from the body, which share one outline with them.
  c.FillShape(Stroke({{70, 200}, {66, 330}}, 3), Solid(Rgb(20, 24, 38, 0.7f)));
  c.FillShape(Stroke({{190, 200}, {194, 330}}, 3), Solid(Rgb(20, 24, 38, 0.7f)));
  c.FillShape(Stroke({{130, 160}, {130, 420}}, 2), Solid(Rgb(20, 24, 38, 0.8f)));
  for (int i = 0; i < 4; ++i) {
    // Buttons sit at y 200, 248, 296 and 344, in two columns 14 pixels either side of the front
    // seam at 130; the right column is darker because it is further from the light.
    const float y = 200 + static_cast<float>(i) * 48;
    c.FillPolygon(Ellipse(116, y, 4.5f, 4.5f, 12), Solid(Rgb(214, 180, 90)));
    c.FillPolygon(Ellipse(144, y, 4.5f, 4.5f, 12), Solid(Rgb(170, 140, 70)));
  }
  // Hands at the ends of the sleeves.
  c.FillPolygon(Ellipse(30, 352, 14, 17), Solid(Rgb(190, 146, 118)));
  c.FillPolygon(Ellipse(230, 352, 14, 17), Solid(Rgb(150, 110, 90)));
  // The turned-up collar.
  c.FillPolygon({{82, 140}, {130, 168}, {112, 188}, {72, 156}}, Solid(Rgb(86, 100, 136)));
  c.FillPolygon({{178, 140}, {130, 168}, {148, 188}, {188, 156}}, Solid(Rgb(48, 56, 82)));
  // Head: ears, face, beard, brows, eyes, nose.
  c.FillPolygon(Ellipse(88, 98, 8, 13), Solid(Rgb(200, 150, 120)));
  // The ears are centred on the left and right limits of the face, 88 and 172, so the face painted
  // next hides their inner halves.
  c.FillPolygon(Ellipse(172, 98, 8, 13), Solid(Rgb(170, 124, 100)));
  c.FillPolygon(Ellipse(130, 94, 42, 50), Shaded(Rgb(226, 180, 148), Rgb(170, 124, 100), 88, 172));
  // The beard goes over the lower face and has to come before the mouth, which lies within it at y
  // 136.
  c.FillPolygon(SmoothClosed({{92, 100},
                              {104, 122},
                              {130, 128},
                              {156, 122},
                              {168, 100},
                              {170, 126},
                              {154, 154},
                              {130, 162},
                              {106, 154},
                              {90, 126}}),
                Solid(Rgb(226, 226, 222)));
  c.FillShape(Stroke({{100, 82}, {122, 80}}, 5), Solid(Rgb(236, 236, 232)));
  c.FillShape(Stroke({{138, 80}, {160, 82}}, 5), Solid(Rgb(236, 236, 232)));
  c.FillShape(Stroke({{106, 93}, {118, 93}}, 2.5f), Solid(Rgb(50, 36, 30)));
  c.FillShape(Stroke({{142, 93}, {154, 93}}, 2.5f), Solid(Rgb(50, 36, 30)));
  c.FillPolygon(Ellipse(130, 108, 7, 9), Solid(Rgb(206, 150, 120)));
  c.FillShape(Stroke({{116, 136}, {144, 136}}, 2.5f), Solid(Rgb(150, 120, 110)));
  // The keeper's cap with its visor and badge.
  c.FillPolygon(SmoothClosed({{84, 66}, {92, 34}, {130, 24}, {168, 34}, {176, 66}, {130, 62}}),
                Shaded(Rgb(52, 60, 86), Rgb(20, 24, 38), 84, 176));
  // The visor spans y 59 to 77, so it covers the lower edge of the cap and ends just above the
  // brows.
  c.FillPolygon(Ellipse(128, 68, 54, 9), Solid(Rgb(16, 18, 26)));
  c.FillPolygon(Ellipse(130, 46, 9, 7), Solid(Rgb(226, 190, 96)));
  return c;
}

// Only the eyes, the strength of the cheeks and the mouth depend on smiling. All else is painted
// identically, so the two pictures can replace each other without the figure shifting.
Canvas PaintGirl(bool smiling) {
  Canvas c(220, 380);
  // The hood hangs behind her head.
  c.FillPolygon(Ellipse(110, 104, 64, 58), Solid(Rgb(200, 150, 40)));
  // Legs and red boots under the raincoat.
  c.FillPolygon(Rect(80, 300, 98, 352), Solid(Rgb(70, 56, 74)));
  c.FillPolygon(Rect(122, 300, 140, 352), Solid(Rgb(56, 44, 60)));
  // The boots start at y 342, above the lower ends of the legs at 352, and the coat painted later
  // hides the tops of the legs, so no gaps show at either joint.
  c.FillPolygon(RoundRect(72, 342, 104, 378, 7), Solid(Rgb(196, 54, 54)));
  c.FillPolygon(RoundRect(116, 342, 148, 378, 7), Solid(Rgb(150, 40, 44)));
  // The raincoat, flaring towards the hem.
  const Polygon coat = SmoothClosed({{110, 142},
                                     {150, 152},
                                     {170, 178},
                                     {180, 250},
                                     {194, 318},
                                     {110, 326},
                                     {26, 318},
                                     {40, 250},
                                     {50, 178},
                                     {70, 152}});
  c.FillPolygon(coat, Shaded(Rgb(252, 212, 80), Rgb(196, 140, 30), 30, 194));
  c.FillShape(Stroke({{110, 156}, {110, 322}}, 2), Solid(Rgb(150, 100, 20, 0.8f)));
  for (int i = 0; i < 3; ++i) {
    c.FillPolygon(Ellipse(118, 190 + static_cast<float>(i) * 40, 4, 4, 12),
                  Solid(Rgb(120, 80, 30)));
  }
  c.FillPolygon(RoundRect(132, 248, 164, 272, 4), Solid(Rgb(220, 160, 40)));
  // Sleeves and hands.
  c.FillPolygon(SmoothClosed({{58, 166}, {74, 190}, {62, 262}, {44, 262}, {42, 200}}),
                Solid(Rgb(236, 190, 60)));
  c.FillPolygon(SmoothClosed({{162, 166}, {178, 200}, {176, 262}, {158, 262}, {146, 190}}),
                Solid(Rgb(206, 150, 40)));
  // The hands reach up to y 258 and are painted after the sleeves, which end at 262, so they
  // overlap the cuffs.
  c.FillPolygon(Ellipse(53, 270, 10, 12), Solid(Rgb(246, 210, 186)));
  c.FillPolygon(Ellipse(167, 270, 10, 12), Solid(Rgb(220, 180, 160)));
  // Face and the bob of dark hair with its fringe.
  c.FillPolygon(Ellipse(110, 100, 40, 46), Shaded(Rgb(250, 222, 200), Rgb(222, 184, 164), 70, 150));
  // One outline makes the whole bob: up the left side, over the crown, down the right side, then
  // back along the fringe, leaving the face open. It must follow the face and precede the eyes.
  c.FillPolygon(SmoothClosed({{64, 110},
                              {66, 64},
                              {90, 44},
                              {110, 40},
                              {132, 44},
                              {154, 64},
                              {156, 110},
                              {150, 138},
                              {140, 112},
                              {136, 82},
                              {118, 76},
                              {100, 80},
                              {84, 78},
                              {80, 112},
                              {70, 138}}),
                Shaded(Rgb(84, 56, 56), Rgb(40, 26, 30), 64, 156));
  PaintEye(c, 96, 106, smiling);
  PaintEye(c, 124, 106, smiling);
  // The same blush is used in both moods, at twice the opacity when she smiles.
  c.FillPolygon(Ellipse(86, 122, 7, 4, 16), Solid(Rgb(250, 150, 150, smiling ? 0.6f : 0.3f)));
  c.FillPolygon(Ellipse(134, 122, 7, 4, 16), Solid(Rgb(250, 150, 150, smiling ? 0.6f : 0.3f)));
  if (smiling) {
    c.FillShape(Stroke(Arc(110, 124, 9, 6, kPi * 0.15f, kPi * 0.85f, 10), 2.5f),
                Solid(Rgb(160, 70, 70)));
  } else {
    c.FillShape(Stroke({{104, 130}, {116, 130}}, 2.2f), Solid(Rgb(160, 80, 80)));
  }
  return c;
}

Canvas PaintBeam() {
  Canvas c(640, 160);
  // Taking the absolute distance from x 320 mirrors one cone into two. On the axis alpha falls
  // from 1 at the lamp to 0.3 at the sides; halfway out, dx 0.5 gives a half-width of 43 and alpha
  // 0.65. At the sides the half-width is 80, exactly half the picture's height.
  c.Fill([](float x, float y) {
    const float dx = std::abs(x - 320) / 320;  // 0 at the lamp, 1 at the picture's edge
    const float half = 6 + 74 * dx;            // the cone widens away from the lamp
    const float across = std::abs(y - 80) / half;
    // Leaving early also keeps the base of pow from going negative, which with a fractional
    // exponent would give NaN.
    if (across >= 1) return Colour{0, 0, 0, 0};
    const float a = std::pow(1 - across, 1.4f) * (1 - 0.7f * dx);
    return Rgb(255, 244, 206, a);
  });
  return c;
}

Canvas PaintGlow() {
  Canvas c(200, 200);
  c.Fill([](float x, float y) {
    const float dx = (x - 100) / 100;
    const float dy = (y - 100) / 100;
    // Without the limit the squared falloff would rise again outside the circle: near the corners
    // d2 approaches 2, and (1 - 2) squared is 1, a bright corner.
    const float d2 = std::min(1.0f, dx * dx + dy * dy);
    return Rgb(255, 206, 130, (1 - d2) * (1 - d2));
  });
  return c;
}

Canvas PaintShip() {
  Canvas c(160, 80);
  const Colour hull = Rgb(30, 30, 44);
  c.FillPolygon({{4, 48}, {156, 50}, {146, 72}, {20, 72}}, Solid(hull));
  c.FillPolygon(Rect(46, 30, 112, 50), Solid(Rgb(44, 44, 58)));
  // The funnel reaches 2 pixels below the cabin's top edge at 30, so no seam shows between them.
  c.FillPolygon(Rect(60, 14, 74, 32), Solid(Rgb(60, 36, 40)));
  c.FillShape(Stroke({{96, 4}, {96, 30}}, 2), Solid(hull));
  c.FillShape(Stroke({{8, 48}, {96, 6}, {154, 50}}, 1), Solid(Rgb(30, 30, 44, 0.7f)));
  for (int i = 0; i < 5; ++i) {
    // Five windows start at x 52, 64, 76, 88 and 100, the last ending at 106, inside the cabin's
    // right wall at 112.
    const float x = 52 + static_cast<float>(i) * 12;
    c.FillPolygon(Rect(x, 36, x + 6, 42), Solid(Rgb(255, 220, 130)));
  }
  for (int i = 0; i < 6; ++i) {
    c.FillPolygon(Ellipse(30 + static_cast<float>(i) * 18, 58, 2.2f, 2.2f, 8),
                  Solid(Rgb(255, 210, 120)));
  }
  // The masthead light, with a halo the additive mode would not give an opaque sprite.
  c.Fill([](float x, float y) {
    // The halo is centred near the top of the mast and fades out over 14 pixels. Fill blends, so
    // the transparent result outside it leaves the ship untouched; the canvas edge cuts off the
    // halo's top.
    const float d = std::hypot(x - 96, y - 5) / 14;
    return d < 1 ? Rgb(255, 240, 200, (1 - d) * (1 - d)) : Colour{0, 0, 0, 0};
  });
  return c;
}

Canvas PaintRain() {
  Canvas c(640, 480);
  // The drop number and a channel from 1 to 4 feed Hash with a fixed seed, so position, length and
  // opacity vary independently and every run paints the same rain.
  for (int i = 0; i < 900; ++i) {
    // Drops start up to x 700 and from y -20 because they slant left as they fall, by up to 12
    // pixels; this way streaks also enter across the right and top edges. FillShape clips the
    // rest.
    const float x = Hash(i, 1, 71) * 700;
    const float y = Hash(i, 2, 71) * 500 - 20;
    const float length = 14 + 26 * Hash(i, 3, 71);
    c.FillShape(Stroke({{x, y}, {x - length * 0.3f, y + length}}, 1.2f),
                Solid(Rgb(190, 206, 236, 0.25f + 0.3f * Hash(i, 4, 71))));
  }
  return c;
}

Canvas PaintFog() {
  Canvas c(640, 480);
  c.Fill([](float x, float y) {
    // Stretching y by 1.8 before sampling squeezes the noise vertically, so the fog lies in wide,
    // flat banks.
    const float n = Cloudy(x, y * 1.8f, 200, 81);
    // Noise up to 0.25 leaves clear air, 0.5 gives alpha 0.35, and the cap of 0.85 keeps the
    // thickest fog from hiding the picture fully.
    return Rgb(200, 206, 218, std::clamp((n - 0.25f) * 1.4f, 0.0f, 0.85f));
  });
  return c;
}

Canvas PaintShade() {
  // Drawn subtractively, an opaque pixel takes 255 minus its level from the picture (a less
  // opaque one takes more), so the darkness is painted as light grey: a little in the middle,
  // more towards the corners. The subtractive mode needs an alpha plane, which the one clear
  // pixel in the corner gives the image.
  Canvas c(640, 480);
  c.Fill([](float x, float y) {
    // Pixel centres lie at half coordinates, so this matches the top-left pixel alone. The canvas
    // starts transparent, and blending nothing keeps it so.
    if (x < 1 && y < 1) return Colour{0, 0, 0, 0};
    const float dx = (x - 320) / 320;
    const float dy = (y - 240) / 240;
    // The level is about 215 in the middle, about 152 halfway up the sides and 110 in the corners,
    // where the sum of nearly 2 * 0.6 is limited to 1. That subtracts roughly 40, 103 and 145.
    const float edge = std::min(1.0f, (dx * dx + dy * dy) * 0.6f);
    const int level = static_cast<int>(215 - 105 * edge);
    return Rgb(level, level, level);
  });
  return c;
}

Canvas PaintPostcard(TextPainter& text) {
  Canvas c(300, 200);
  // The shadow goes first, shifted right and down, so only a strip along the card's right and
  // bottom edges remains visible.
  c.FillPolygon(RoundRect(6, 8, 298, 198, 6), Solid(Rgb(0, 0, 0, 0.35f)));
  c.FillPolygon(RoundRect(2, 2, 292, 192, 6), Solid(Rgb(246, 238, 218)));
  c.FillPolygon(Rect(232, 14, 278, 68), Solid(Rgb(190, 60, 60)));
  c.FillPolygon(Rect(236, 18, 274, 64), Solid(Rgb(240, 230, 200)));
  c.FillPolygon({{242, 56}, {256, 26}, {268, 56}}, Solid(Rgb(70, 110, 160)));
  // The postmark ring spans x 198 to 246 and so runs over the stamp's left edge at 232; it has to
  // follow the stamp.
  c.FillShape(Stroke(Ellipse(222, 62, 24, 24, 32), 1.5f), Solid(Rgb(90, 80, 110, 0.7f)));
  for (int i = 0; i < 4; ++i) {
    // Rules fall at y 98, 124, 150 and 176. The two lines of writing are placed at 92 and 118, 6
    // pixels above the first two, so spacing and text must change together.
    const float y = 98 + static_cast<float>(i) * 26;
    c.FillShape(Stroke({{20, y}, {272, y}}, 1), Solid(Rgb(180, 170, 150)));
  }
  const Colour ink = Rgb(36, 50, 110);
  text.Draw(c, "今夜の夜明け丸で帰ります。", 22, 92, 18, ink);
  text.Draw(c, "岬の灯りを目印にします。", 22, 118, 18, ink);
  text.Draw(c, "航", 240, 170, 22, ink);
  return c;
}

}  // namespace qv::demo
