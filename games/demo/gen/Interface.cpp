// User-interface pictures. The engine draws its texts on them: dark navy message text on the
// light window, white and pink texts on the dark choice, menu and save pictures.
#include "Interface.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Path.h"
#include "Scenery.h"

namespace qv::demo {
namespace {

constexpr float kPi = 3.14159265f;

// A rounded panel with a border line of the given width just inside its edge.
void PaintPanel(Canvas& c, float x0, float y0, float x1, float y1, float radius, const Paint& fill,
                const Colour& border, float borderWidth) {
  c.FillPolygon(RoundRect(x0, y0, x1, y1, radius), Solid(border));
  const float b = borderWidth;
  c.FillPolygon(RoundRect(x0 + b, y0 + b, x1 - b, y1 - b, std::max(1.0f, radius - b)), fill);
}

// A whole picture of a dark panel, shading from top to bottom, for light texts on it.
Canvas FramePanel(int w, int h, float radius, const Colour& top, const Colour& bottom,
                  const Colour& border) {
  Canvas c(w, h);
  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  PaintPanel(c, 0, 0, fw, fh, radius, Linear(0, 0, top, 0, fh, bottom), border, 1.5f);
  return c;
}

// Text with a soft dark halo, so that it reads on any picture.
void DrawHaloText(Canvas& c, TextPainter& text, const std::string& s, float cx, float baseline,
                  int size, const Colour& colour, const Colour& halo) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (dx != 0 || dy != 0) {
        text.DrawCentred(c, s, cx + static_cast<float>(dx), baseline + static_cast<float>(dy), size,
                         WithAlpha(halo, halo.a / 4));
      }
    }
  }
  text.DrawCentred(c, s, cx, baseline, size, colour);
}

}  // namespace

Canvas PaintLogo(TextPainter& text) {
  Canvas c(640, 480, Rgb(255, 255, 255));
  const Colour navy = Rgb(36, 56, 118);
  c.FillShape({Ellipse(320, 190, 78, 78), Arc(320, 190, 68, 68, 2 * kPi, 0, 72)}, Solid(navy));
  // A small tower inside the ring, its light shown as three rays.
  c.FillPolygon({{306, 240}, {334, 240}, {328, 176}, {312, 176}}, Solid(navy));
  c.FillPolygon(Rect(308, 158, 332, 174), Solid(Rgb(240, 190, 80)));
  c.FillPolygon(Arc(320, 158, 14, 10, kPi, 2 * kPi, 12), Solid(navy));
  for (int i = -1; i <= 1; ++i) {
    const float a = static_cast<float>(i) * 0.35f;
    c.FillShape(Stroke({{300 - 14 * std::cos(a), 166 + 30 * std::sin(a)},
                        {276 - 14 * std::cos(a), 166 + 44 * std::sin(a)}},
                       3),
                Solid(Rgb(240, 190, 80)));
    c.FillShape(Stroke({{340 + 14 * std::cos(a), 166 + 30 * std::sin(a)},
                        {364 + 14 * std::cos(a), 166 + 44 * std::sin(a)}},
                       3),
                Solid(Rgb(240, 190, 80)));
  }
  text.DrawCentred(c, "QV ENGINE", 320, 330, 44, navy);
  text.DrawCentred(c, "デモ作品", 320, 368, 20, Rgb(120, 120, 130));
  return c;
}

Canvas PaintTitle(TextPainter& text) {
  Canvas c(640, 480, Rgb(0, 0, 0));
  const float horizon = 330;
  c.Fill(VerticalStops({{0, Rgb(4, 8, 30)}, {200, Rgb(20, 34, 80)}, {horizon, Rgb(52, 70, 120)}}));
  PaintStars(c, 300, 160, 91);
  c.Glow(64, 56, 80, Rgb(200, 210, 255), 0.25f);
  c.Fill([](float x, float y) {  // a crescent moon: the disc less a disc beside it
    const bool lit = std::hypot(x - 64, y - 56) < 20 && std::hypot(x - 73, y - 50) >= 18;
    return lit ? Rgb(246, 240, 220) : Colour{0, 0, 0, 0};
  });
  PaintSea(c, horizon, Rgb(44, 60, 108), Rgb(6, 10, 28), Rgb(190, 200, 240, 0.7f), 93);
  c.FillPolygon(
      Land({{470, horizon + 6}, {520, horizon - 22}, {580, horizon - 30}, {650, horizon - 26}},
           480),
      Solid(Rgb(8, 10, 22)));
  PaintLighthouse(c, 580, horizon - 26, 200,
                  LighthouseLook{Rgb(150, 156, 180), Rgb(110, 60, 80), Rgb(24, 28, 52),
                                 Rgb(255, 236, 170), true});
  // Its beam sweeps across the sky to the left.
  const float lampY = horizon - 26 - 200 * 0.78f - 200 * 0.06f;
  c.Fill([lampY](float x, float y) {
    if (x > 580) return Colour{0, 0, 0, 0};
    const float dx = (580 - x) / 580;
    const float half = 4 + 60 * dx;
    const float across = std::abs(y - (lampY - 70 * dx)) / half;
    if (across >= 1) return Colour{0, 0, 0, 0};
    return Rgb(255, 240, 200, 0.35f * std::pow(1 - across, 1.5f) * (1 - 0.6f * dx));
  });
  DrawHaloText(c, text, "灯りの番人", 300, 118, 64, Rgb(255, 244, 214), Rgb(10, 16, 50, 1));
  DrawHaloText(c, text, "― 岬の灯台の、ひと晩 ―", 300, 150, 18, Rgb(220, 220, 240),
               Rgb(10, 16, 50, 1));
  return c;
}

Canvas PaintStartButton(TextPainter& text) {
  // Only the rows from 10 down are painted: the title lights and restores the button from y 175.
  Canvas c(240, 66);
  PaintPanel(c, 4, 11, 236, 65, 12,
             Linear(0, 11, Rgb(40, 56, 110, 0.92f), 0, 65, Rgb(14, 20, 50, 0.92f)),
             Rgb(230, 200, 130), 2);
  text.DrawCentred(c, "はじめから", 120, 48, 28, Rgb(255, 246, 224));
  return c;
}

Canvas PaintTitleHint(TextPainter& text, const std::string& hint) {
  // Painted from row 14 down, clear of the band the start button's highlight covers.
  Canvas c(240, 66);
  PaintPanel(c, 20, 22, 220, 54, 8, Solid(Rgb(10, 14, 36, 0.6f)), Rgb(120, 130, 170, 0.6f), 1);
  text.DrawCentred(c, hint, 120, 45, 17, Rgb(220, 224, 240));
  return c;
}

Canvas PaintMessageWindow() {
  Canvas c(640, 160);
  PaintPanel(c, 36, 8, 604, 156, 14,
             Linear(0, 8, Rgb(255, 252, 244, 0.86f), 0, 156, Rgb(236, 232, 222, 0.9f)),
             Rgb(90, 96, 140, 0.95f), 2.5f);
  c.FillShape(Stroke(RoundRect(44, 16, 596, 148, 10), 1), Solid(Rgb(160, 150, 120, 0.5f)));
  return c;
}

Canvas PaintClickCursor() {
  Canvas c(20, 20);
  c.FillPolygon({{10, 1}, {18, 9}, {10, 19}, {2, 9}}, Solid(Rgb(36, 56, 118)));
  c.FillPolygon({{10, 4}, {15, 9}, {10, 15}, {5, 9}}, Solid(Rgb(250, 200, 90)));
  return c;
}

Canvas PaintChoiceFrame() {
  return FramePanel(420, 40, 10, Rgb(34, 44, 96, 0.82f), Rgb(12, 16, 44, 0.86f),
                    Rgb(200, 196, 255, 0.85f));
}

Canvas PaintCountdownMask() {
  // The engine tints every pixel whose red level is below a threshold that falls with the
  // seconds left: 41 at ten seconds, 0 at none. Six ring segments carry the levels 0 ... 41
  // (exact in RGB565), so the ring loses one segment every second or two over the last ten
  // seconds; the inner disc (0) stays dark behind the digits until the end; white is never tinted.
  Canvas c(94, 94, Rgb(255, 255, 255));
  const int levels[6] = {0, 8, 16, 24, 33, 41};
  c.Fill([&levels](float x, float y) {
    const float dx = x - 47;
    const float dy = y - 47;
    const float r = std::hypot(dx, dy);
    if (r < 30) return Rgb(0, 0, 0);
    if (r < 33 || r > 45) return Rgb(255, 255, 255);
    float turn = std::atan2(dx, -dy) / (2 * kPi);  // clockwise from twelve o'clock
    if (turn < 0) turn += 1;
    const float segment = turn * 6;
    if (segment - std::floor(segment) > 0.94f) return Rgb(255, 255, 255);
    const int v = levels[std::min(5, static_cast<int>(segment))];
    return Rgb(v, v, v);
  });
  return c;
}

Canvas PaintSystemMenu() {
  Canvas c(640, 480, Rgb(4, 8, 24, 0.55f));
  c.FillPolygon(Rect(0, 16, 640, 56), Solid(Rgb(10, 14, 40, 0.75f)));
  PaintPanel(c, 190, 72, 450, 404, 16,
             Linear(0, 72, Rgb(24, 34, 80, 0.86f), 0, 404, Rgb(10, 14, 40, 0.9f)),
             Rgb(230, 200, 130, 0.9f), 2);
  return c;
}

Canvas PaintSaveBackground() {
  Canvas c(640, 480);
  c.Fill([](float x, float y) {
    const Colour base = Mix(Rgb(14, 22, 56), Rgb(18, 60, 80), y / 480);
    const float wave =
        0.5f + 0.5f * std::sin(x * 0.02f + y * 0.05f + 3 * ValueNoise(x, y, 90, 101));
    return WithAlpha(Mix(base, Rgb(40, 80, 120), wave * 0.25f), 0.94f);
  });
  c.FillPolygon(Rect(0, 16, 640, 56), Solid(Rgb(6, 10, 30, 0.8f)));
  c.FillPolygon(Rect(0, 432, 640, 466), Solid(Rgb(6, 10, 30, 0.6f)));
  return c;
}

Canvas PaintSlotFrame() {
  return FramePanel(300, 40, 8, Rgb(30, 50, 100, 0.85f), Rgb(10, 20, 50, 0.88f),
                    Rgb(150, 190, 230, 0.9f));
}

}  // namespace qv::demo
