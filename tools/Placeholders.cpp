// Placeholders painted in flat panels with labels in the engine's own font, and sounds made of
// sines: plain enough to be replaced, clear enough to show what each file is for.
#include "Placeholders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "OggEncode.h"
#include "SurfacePng.h"
#include "ToolFiles.h"

namespace qvtool {

namespace {

namespace fs = std::filesystem;

struct Rgba {
  uint8_t r, g, b;
  uint8_t a = 255;  // opacity
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kNavy{36, 56, 118};
constexpr Rgba kGold{230, 200, 130};
constexpr Rgba kWhite{255, 255, 255};

class Picture {
 public:
  Picture(int width, int height, Rgba fill) {
    surface_->Create(width, height, 1);
    Rect(0, 0, width, height, fill);
  }

  void Rect(int x0, int y0, int x1, int y1, Rgba c) {
    Each(
        x0, y0, x1, y1, [](int, int) { return true; }, c);
  }
  // A panel with a border line of the given width just inside its edge.
  void Panel(int x0, int y0, int x1, int y1, Rgba fill, Rgba border, int width) {
    Rect(x0, y0, x1, y1, border);
    Rect(x0 + width, y0 + width, x1 - width, y1 - width, fill);
  }
  // The pixels whose centre lies between the two radii.
  void Ring(double cx, double cy, double inner, double outer, Rgba c) {
    Each(
        static_cast<int>(cx - outer), static_cast<int>(cy - outer),
        static_cast<int>(cx + outer) + 1, static_cast<int>(cy + outer) + 1,
        [&](int x, int y) {
          const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
          return r >= inner && r < outer;
        },
        c);
  }
  void Gradient(Rgba top, Rgba bottom) {
    const int h = surface_->GetHeight();
    for (int y = 0; y < h; ++y) {
      auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * y / h); };
      Rect(0, y, surface_->GetWidth(), y + 1,
           {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    }
  }
  // UTF-8 text centred on (cx, cy) in the main font; only on opaque parts of the picture.
  void Label(const char* utf8, int cx, int cy, Rgba c) {
    const qv::QVString text(qv::Utf8ToSjis(utf8).c_str());
    qv::QVTextOut16& font = qv::mainText();
    font.DrawString(*surface_, cx - font.TextWidth(text) / 2, cy - font.LineHeight() / 2, text, c.r,
                    c.g, c.b);
  }
  bool Save(const fs::path& path) const { return WriteSurfacePng(*surface_, qv::Utf8(path)); }

 private:
  // The pixels of the box x0..x1, y0..y1 (ends excluded, clipped) for which inside holds.
  void Each(int x0, int y0, int x1, int y1, const std::function<bool(int, int)>& inside, Rgba c) {
    for (int y = std::max(y0, 0); y < std::min(y1, surface_->GetHeight()); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, surface_->GetWidth()); ++x) {
        if (!inside(x, y)) continue;
        *surface_->PixelPtr(x, y) = qv::PackRGB565(c.r, c.g, c.b);
        *surface_->AlphaPtr(x, y) = static_cast<uint8_t>(255 - c.a);
      }
    }
  }

  std::unique_ptr<qv::QVDIBBuf16> surface_ = std::make_unique<qv::QVDIBBuf16>();
};

Picture PaintLogo() {
  Picture p(640, 480, kWhite);
  p.Label("新しいゲーム", 320, 220, kNavy);
  p.Label("（仮のロゴ）", 320, 260, {120, 120, 130});
  return p;
}

// Messages are drawn dark navy: the window is light.
Picture PaintWindow() {
  Picture p(640, 160, kClear);
  p.Panel(36, 8, 604, 156, {250, 248, 240, 225}, {90, 96, 140}, 2);
  return p;
}

Picture PaintClickIcon() {
  Picture p(20, 20, kClear);
  p.Rect(4, 4, 16, 16, kNavy);
  p.Rect(7, 7, 13, 13, {250, 200, 90});
  return p;
}

// Choice items, the system menu and the save slots are drawn white and pink: their frames are
// dark.
Picture PaintChoiceFrame() {
  Picture p(420, 40, kClear);
  p.Panel(0, 0, 420, 40, {24, 32, 80, 220}, {200, 196, 255}, 2);
  return p;
}

// The dial tints pixels whose red level is below a threshold that falls from 41 at ten seconds
// left to 0: the ring (24) empties at about six seconds, the inner disc (0) stays dark, white is
// never tinted.
Picture PaintCountdown() {
  Picture p(94, 94, kWhite);
  p.Ring(47, 47, 33, 45, {24, 24, 24});
  p.Ring(47, 47, 0, 30, {0, 0, 0});
  return p;
}

Picture PaintSystemMenu() {
  Picture p(640, 480, {4, 8, 24, 140});
  p.Rect(0, 16, 640, 56, {10, 14, 40, 190});
  p.Panel(190, 72, 450, 404, {24, 34, 80, 220}, kGold, 2);
  return p;
}

Picture PaintSaveBackground() {
  Picture p(640, 480, {14, 22, 56, 240});
  p.Rect(0, 16, 640, 56, {6, 10, 30, 220});
  return p;
}

Picture PaintSlotFrame() {
  Picture p(300, 40, kClear);
  p.Panel(0, 0, 300, 40, {30, 50, 100, 220}, {150, 190, 230}, 2);
  return p;
}

Picture PaintTitle() {
  Picture p(640, 480, kClear);
  p.Gradient({8, 12, 40}, {52, 70, 120});
  p.Label("新しいゲーム", 320, 100, kWhite);
  return p;
}

// The title lights the start button from the picture's tenth row down: the panel starts below.
Picture PaintStartButton() {
  Picture p(240, 66, kClear);
  p.Panel(4, 11, 236, 65, {40, 56, 110, 235}, kGold, 2);
  p.Label("はじめから", 120, 38, kWhite);
  return p;
}

Picture PaintHint(const char* hint) {
  Picture p(240, 66, kClear);
  p.Panel(20, 22, 220, 54, {10, 14, 36, 200}, {120, 130, 170}, 1);
  p.Label(hint, 120, 38, {220, 224, 240});
  return p;
}

Picture PaintBackground() {
  Picture p(640, 480, kClear);
  p.Gradient({150, 190, 230}, {240, 220, 190});
  p.Rect(0, 330, 640, 480, {90, 120, 90});
  p.Label("背景の仮の絵", 320, 160, kNavy);
  return p;
}

// A figure for a sprite slot: everything around it is transparent.
Picture PaintFigure() {
  Picture p(160, 320, kClear);
  p.Ring(80, 52, 0, 36, {230, 200, 180});
  p.Rect(30, 96, 130, 320, {200, 90, 90});
  p.Label("人物", 80, 200, kWhite);
  return p;
}

struct PictureFile {
  const char* path;
  Picture (*paint)();
};

const PictureFile kPictures[] = {
    {"System/logo.png", PaintLogo},
    {"System/win.png", PaintWindow},
    {"System/c01.png", PaintClickIcon},
    {"System/sen.png", PaintChoiceFrame},
    {"System/count.png", PaintCountdown},
    {"System/sysm.png", PaintSystemMenu},
    {"System/save01.png", PaintSaveBackground},
    {"System/save02.png", PaintSlotFrame},
    {"Graphic/tai.png", PaintTitle},
    {"Graphic/tb1.png", PaintStartButton},
    {"Graphic/tb2.png", [] { return PaintHint("右クリックでメニュー"); }},
    {"Graphic/tb3.png", [] { return PaintHint("Ctrlキーで早送り"); }},
    {"Graphic/tb4.png", [] { return PaintHint("セーブはメニューから"); }},
    {"Graphic/bg01.png", PaintBackground},
    {"Graphic/chara.png", PaintFigure},
};

constexpr int kRate = 44100;

// A soft chord that loops without a seam: each sine has a whole number of periods.
float Music(int, int frame) {
  const double t = static_cast<double>(frame) / kRate;
  const double swell = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * t / 4);
  double v = 0;
  for (const double hz : {262.0, 330.0, 392.0}) v += std::sin(2 * std::numbers::pi * hz * t);
  return static_cast<float>(0.08 * swell * v);
}

float Chime(int, int frame) {
  const double t = static_cast<double>(frame) / kRate;
  const double v =
      std::sin(2 * std::numbers::pi * 880 * t) + 0.5 * std::sin(2 * std::numbers::pi * 1320 * t);
  return static_cast<float>(0.3 * std::exp(-3 * t) * v);
}

float Click(int, int frame) {
  const double t = static_cast<double>(frame) / kRate;
  return static_cast<float>(0.4 * std::exp(-80 * t) * std::sin(2 * std::numbers::pi * 1500 * t));
}

struct SoundFile {
  const char* path;
  double seconds;
  float (*sample)(int channel, int frame);
};

const SoundFile kSounds[] = {
    {"Bgm/1.ogg", 8, Music},
    {"Wave/logo.ogg", 1.5, Chime},
    {"Wave/click.ogg", 0.08, Click},
};

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return WriteWholeFile(qv::Utf8(path), std::string(bytes.begin(), bytes.end()), error);
}

}  // namespace

bool WritePlaceholders(const fs::path& dir, std::string& error) {
  for (const PictureFile& f : kPictures) {
    const fs::path path = dir / "picture" / f.path;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!f.paint().Save(path)) {
      error = "cannot write " + qv::Utf8(path);
      return false;
    }
  }
  int serial = 1;
  for (const SoundFile& f : kSounds) {
    const auto frames = static_cast<int>(f.seconds * kRate);
    if (!WriteBytes(dir / "sound" / f.path, EncodeOggVorbis(2, kRate, frames, serial++, f.sample),
                    error)) {
      return false;
    }
  }
  return true;
}

}  // namespace qvtool
