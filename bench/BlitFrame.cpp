// Full-frame blits and effects on every path, beside memcpy of a frame, pixman and SDL, with
// a closing table of ratios and of how many pixels the peers get wrong.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchTable.h"
#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVSprite.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "PixmanPeer.h"

namespace {

// Times the blits on four code paths over one shared set of 640x480 surfaces, then compares them
// with memcpy, pixman and SDL. F() builds the surfaces once. Each path benchmark first selects its
// path through UsePath, which changes state shared by the whole program, and then draws into the
// one target, which nothing resets between iterations. The peers get the same sprite, converted by
// Argb. main notes the fastest path before running anything, looks the times up by benchmark name
// afterwards and ends with the count of differing pixels.
constexpr int kW = 640;
constexpr int kH = 480;

// A full-screen sprite (.qvg bytes) whose alpha plane mixes opaque, invisible and partial
// regions, as character art does.
std::vector<uint8_t> SpriteFile(int w, int h) {
  // The fixed seed yields the same bytes in every run, so figures from separate runs come from the
  // same picture.
  std::mt19937 rng(5);
  std::vector<uint8_t> f = {110, 1, 0, 0};
  for (int32_t v : {w, h}) {
    // Lowest byte first: a width of 640 becomes 128, 2, 0, 0.
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(v >> (8 * k)));
  }
  for (int i = 0; i < 768; ++i) f.push_back(static_cast<uint8_t>(rng()));
  for (int i = 0; i < w * h; ++i) f.push_back(static_cast<uint8_t>(rng()));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Blocks of 40 by 30 pixels take turns: x = 80, y = 30 gives (2 + 1) % 3 = 0, opaque, and
      // the block to its right gives 1, invisible.
      const int region = ((x / 40) + (y / 30)) % 3;  // 0 opaque, 1 invisible, 2 partial
      // The stored value counts transparency, not opacity; Argb inverts it for the peers.
      f.push_back(region == 0 ? 0 : region == 1 ? 255 : static_cast<uint8_t>(rng()));
    }
  }
  return f;
}

struct Frame {
  // The streams are kept as members because SetUpTypical loads its four sprites from file after
  // the constructor is done.
  qv::QVMemoryStream file, halfFile;
  qv::QVDIBBuf16 background, sprite, half, target;
  Frame() {
    // Done here so that whoever reaches the surfaces through F() finds the blend tables built.
    qv::BuildBlendTables();
    std::mt19937 rng(6);
    background.Create(kW, kH, 0);
    for (int i = 0; i < background.SizePixels(); ++i)
      background.Pixels()[i] = static_cast<uint16_t>(rng());
    const std::vector<uint8_t> bytes = SpriteFile(kW, kH), halfBytes = SpriteFile(kW / 2, kH / 2);
    file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    halfFile.Write(halfBytes.data(), static_cast<int32_t>(halfBytes.size()));
    if (!sprite.LoadFromStream(file) || !half.LoadFromStream(halfFile)) std::abort();
    target.Create(kW, kH, 0);
  }
};

// Built at the first call. Each benchmark makes that call before its timing loop, so the setup is
// not measured.
Frame& F() {
  static Frame frame;
  return frame;
}

// The chosen path stays in force after the benchmark ends. On false the caller must return before
// its loop; the run then counts as an error, TimesReporter leaves it out and CompareAll drops its
// rows.
bool UsePath(benchmark::State& state, qv::BlitPath path) {
  if (!qv::SetBlitPath(path)) {
    state.SkipWithError("this CPU lacks the path");
    return false;
  }
  return true;
}

template <typename Fn>
void Run(benchmark::State& state, qv::BlitPath path, Fn&& fn) {
  if (!UsePath(state, path)) return;
  Frame& f = F();
  for (auto _ : state) {
    fn(f);
    // With the clobber below, this makes the compiler assume the target is read after each pass,
    // so the drawing cannot be optimised away.
    benchmark::DoNotOptimize(f.target.Pixels());
    benchmark::ClobberMemory();
  }
}

void Memcpy(benchmark::State& state) {
  Frame& f = F();
  for (auto _ : state) {
    std::memcpy(f.target.Pixels(), f.background.Pixels(),
                static_cast<size_t>(f.target.SizeBytes()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Memcpy);

void BltAlpha(benchmark::State& state, qv::BlitPath path) {
  Run(state, path, [](Frame& f) { qv::BltAlpha(f.sprite, f.target, 0, 0, kW, kH, 0, 0); });
}
void BltAlphaLevel(benchmark::State& state, qv::BlitPath path) {
  Run(state, path,
      [](Frame& f) { qv::BltAlphaLevel(f.sprite, f.target, 0, 0, kW, kH, 0, 0, 100); });
}
void BltAddLevel(benchmark::State& state, qv::BlitPath path) {
  Run(state, path, [](Frame& f) { qv::BltAddLevel(f.sprite, f.target, 0, 0, kW, kH, 0, 0, 100); });
}
void BltSubLevel(benchmark::State& state, qv::BlitPath path) {
  Run(state, path, [](Frame& f) { qv::BltSubLevel(f.sprite, f.target, 0, 0, kW, kH, 0, 0, 100); });
}
void BltBlend(benchmark::State& state, qv::BlitPath path) {
  Run(state, path, [](Frame& f) { qv::BltBlend(f.background, f.target, 0, 0, kW, kH, 0, 0, 100); });
}
void BltZoomAlpha2x(benchmark::State& state, qv::BlitPath path) {
  // The 320x240 sprite is stretched to fill the 640x480 target, hence the 2x.
  Run(state, path, [](Frame& f) { qv::BltZoomAlpha(f.half, f.target, 0, 0, kW, kH); });
}
void ColourEffectSepia(benchmark::State& state, qv::BlitPath path) {
  // The effect works in place, so from the second iteration on its input is its own earlier
  // output.
  Run(state, path, [](Frame& f) { qv::ApplyColourEffect(f.target, 1); });
}
void Tint(benchmark::State& state, qv::BlitPath path) {
  Run(state, path, [](Frame& f) { qv::ApplyTint(f.target, 40, 80, 160, 100); });
}

// A typical frame: an opaque background, four full-screen sprites with alpha (two of them at
// a transparency level), one outlined text sprite.
void SetUpTypical(qv::QVSprite* set) {
  qv::QVTextOut16 text;
  (void)text.SetFont("\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", 20, 1);
  set->SetFill(0, kW, kH, 30, 60, 90);
  set->ShowSlot(0);
  for (int i = 1; i <= 4; ++i) {
    set->LoadImage(i, "sprite", F().file);
    set->SetLevel(i, i % 2 == 0 ? 80 : 0);
    set->SetPosition(i, 0, 0);
  }
  set->SetText(5, text, "\x8A\xBF\x8E\x9A\x82\xCC\x83\x65\x83\x58\x83\x67LL\x82\xA0", 2, 255, 255,
               255);
  set->SetPosition(5, 40, 340);
}

qv::QVSprite* TypicalSprites() {
  // Built once and never deleted, so all path variants draw the same set and it is not torn down
  // with the statics at exit.
  static qv::QVSprite* sprites = [] {
    auto* set = new qv::QVSprite;
    SetUpTypical(set);
    return set;
  }();
  return sprites;
}

// The typical frame with the message window over it and a full page of text: a translucent
// panel and four outlined lines of twenty-two full-width characters.
qv::QVSprite* PageSprites() {
  static qv::QVSprite* sprites = [] {
    auto* set = new qv::QVSprite;
    SetUpTypical(set);
    qv::QVTextOut16 text;
    (void)text.SetFont("\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", 22, 1);
    set->SetFill(6, 600, 130, 20, 20, 60);
    set->SetLevel(6, 96);
    set->SetPosition(6, 20, 340);
    std::string line;
    // Each round adds two characters of two bytes, so 11 rounds give 22 characters in 44 bytes.
    for (int c = 0; c < 11; ++c) line += "\x82\xA0\x8A\xBF";
    for (int l = 0; l < 4; ++l) {
      set->SetText(7 + l, text, line.c_str(), 2, 255, 255, 255);
      // The lines start at y = 350, 380, 410 and 440, inside the panel, which spans 340 to 470.
      set->SetPosition(7 + l, 36, 350 + 30 * l);
    }
    return set;
  }();
  return sprites;
}

void DrawSprites(benchmark::State& state, qv::BlitPath path, qv::QVSprite* sprites) {
  if (!UsePath(state, path)) return;
  Frame& f = F();
  for (auto _ : state) {
    sprites->DrawAll(f.target);
    benchmark::ClobberMemory();
  }
}
void DrawAll(benchmark::State& state, qv::BlitPath path) {
  DrawSprites(state, path, TypicalSprites());
}
void DrawPage(benchmark::State& state, qv::BlitPath path) {
  DrawSprites(state, path, PageSprites());
}

// The second argument becomes the end of the benchmark's name, as in BltAlpha/avx2. It must equal
// what qv::BlitPathName returns for that path, or main's rows find no time and silently vanish
// from the table.
#define QV_PATHS(fn)                                 \
  BENCHMARK_CAPTURE(fn, plain, qv::BlitPath::Table); \
  BENCHMARK_CAPTURE(fn, sse2, qv::BlitPath::Sse2);   \
  BENCHMARK_CAPTURE(fn, avx2, qv::BlitPath::Avx2);   \
  BENCHMARK_CAPTURE(fn, avx512, qv::BlitPath::Avx512)

QV_PATHS(BltAlpha);
QV_PATHS(BltAlphaLevel);
QV_PATHS(BltAddLevel);
QV_PATHS(BltSubLevel);
QV_PATHS(BltBlend);
QV_PATHS(BltZoomAlpha2x);
QV_PATHS(DrawAll);
QV_PATHS(DrawPage);
QV_PATHS(ColourEffectSepia);
QV_PATHS(Tint);

// The peers draw the same sprite as premultiplied a8r8g8b8 over r5g6b5.
std::vector<uint32_t> Argb() {
  const Frame& f = F();
  std::vector<uint32_t> argb(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint16_t p = *f.sprite.PixelPtr(x, y);
      const uint32_t a = 255 - *f.sprite.AlphaPtr(x, y);
      // Premultiplies with truncating division: a stored alpha of 155 gives a = 100, and a red of
      // 200 becomes 200 * 100 / 255 = 78.
      argb[y * kW + x] = a << 24 | (qv::Red8(p) * a / 255) << 16 | (qv::Green8(p) * a / 255) << 8 |
                         qv::Blue8(p) * a / 255;
    }
  }
  return argb;
}

void PixmanOver(benchmark::State& state) {
  // Must outlive the PixmanOver below, which draws from this memory without copying it; declaring
  // it first ensures that.
  std::vector<uint32_t> argb = Argb();
  Frame& f = F();
  qvbench::PixmanOver over(argb.data(), f.target.Pixels(), kW, kH);
  for (auto _ : state) {
    over.Draw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PixmanOver);

void SdlBlend(benchmark::State& state) {
  std::vector<uint32_t> argb = Argb();
  Frame& f = F();
  // SDL blends straight (not premultiplied) colour.
  for (int i = 0; i < kW * kH; ++i) {
    const uint16_t p = f.sprite.Pixels()[i];
    // Keeps the opacity byte from Argb and puts the unscaled colour back, since SDL multiplies by
    // alpha itself.
    argb[i] = (argb[i] & 0xFF000000u) | qv::Red8(p) << 16 | qv::Green8(p) << 8 | qv::Blue8(p);
  }
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(f.target.Pixels(), kW, kH, 16, kW * 2,
                                                        SDL_PIXELFORMAT_RGB565);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    benchmark::ClobberMemory();
  }
  // Frees only the surface headers; the pixels still belong to argb and the shared target.
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(SdlBlend);

// Share of pixels where a peer's OVER differs from the exact BltAlpha.
double PeerMismatch(bool sdl) {
  // Both buffers start from the untouched background, not from the target, which the benchmarks
  // have drawn over. Any difference then comes from the blend alone.
  Frame& f = F();
  std::vector<uint32_t> argb = Argb();
  qv::QVDIBBuf16 exact, peer;
  exact.Create(kW, kH, 0);
  peer.Create(kW, kH, 0);
  qv::BltCopy(f.background, exact, 0, 0, kW, kH, 0, 0);
  qv::BltCopy(f.background, peer, 0, 0, kW, kH, 0, 0);
  qv::BltAlpha(f.sprite, exact, 0, 0, kW, kH, 0, 0);
  if (sdl) {
    for (int i = 0; i < kW * kH; ++i) {
      const uint16_t p = f.sprite.Pixels()[i];
      argb[i] = (argb[i] & 0xFF000000u) | qv::Red8(p) << 16 | qv::Green8(p) << 8 | qv::Blue8(p);
    }
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kW, kH, 32, kW * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(peer.Pixels(), kW, kH, 16, kW * 2,
                                                          SDL_PIXELFORMAT_RGB565);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  } else {
    qvbench::PixmanOver(argb.data(), peer.Pixels(), kW, kH).Draw();
  }
  int differ = 0;
  for (int i = 0; i < kW * kH; ++i) differ += exact.Pixels()[i] != peer.Pixels()[i];
  // For example, 3072 differing pixels of 307200 give 1.0.
  return 100.0 * differ / (kW * kH);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The goals are the fastest path's this CPU has, which is the one a game draws on.
  const qv::BlitPath fastest = qv::ActiveBlitPath();
  qvbench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The goals: the levelled blends and the zoom at most 7x memcpy and 0.3x pixman, the plain
  // alpha blends well under 0.3x pixman.
  std::vector<qvbench::Comparison> rows;
  for (qv::BlitPath blitPath : qv::kBlitPaths) {
    const std::string path = qv::BlitPathName(blitPath);
    const bool fast = blitPath == fastest;
    for (const char* blit : {"BltAddLevel", "BltSubLevel", "BltZoomAlpha2x"}) {
      // The ratio is blit time over peer time, so 300 us against a 50 us Memcpy gives 6.00 and
      // meets the 7. Slower paths get 0, which prints the ratio without a verdict.
      rows.push_back({std::string(blit) + "/" + path, "Memcpy", fast ? 7.0 : 0});
      rows.push_back({std::string(blit) + "/" + path, "PixmanOver", fast ? 0.3 : 0});
    }
    for (const char* blit : {"BltAlpha", "BltAlphaLevel", "BltBlend", "ColourEffectSepia", "Tint",
                             "DrawAll", "DrawPage"}) {
      rows.push_back({std::string(blit) + "/" + path, "Memcpy"});
      // A prefix test: it holds for BltAlpha and BltAlphaLevel and for no other name in this list.
      const bool alpha = fast && std::string(blit).rfind("BltAlpha", 0) == 0;
      rows.push_back({std::string(blit) + "/" + path, "PixmanOver", alpha ? 0.25 : 0});
    }
  }
  rows.push_back({"SdlBlend", "PixmanOver"});
  qvbench::EmitLines(qvbench::CompareAll(reporter.times, rows));
  // Goes to standard output only, not to the QV_BENCH_TABLE file. The two calls may be evaluated
  // in either order, which is harmless as each fills its own buffers.
  std::printf("\npixels that differ from the exact BltAlpha: pixman %.1f %%, SDL %.1f %%\n",
              PeerMismatch(false), PeerMismatch(true));
  benchmark::Shutdown();
  return 0;
}
