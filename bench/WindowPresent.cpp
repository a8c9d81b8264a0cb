// The window's present of one whole frame, every pixel changed, through the SDL backend on the X
// display the environment names, at 1x, 2x and full screen on a 3840x2160 screen, each beside a
// memcpy of the window's output and beside the display's copy of the window's surface alone; and
// the window picture's compare and copy beside a memcmp plus a
// memcpy of the same rows. Frames are not paced here: each present is shown at once. The
// renderer is the player's (SDL_RENDER_DRIVER chooses another) and labels the presents:
// "surface" when the picture is drawn in the window's own surface.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BACKENDS/common/WindowPicture.h"
#include "BACKENDS/sdl/SdlPlatform.h"
#include "BenchTable.h"
#include "CLASS/SCREEN/MenuLabelFace.h"

namespace {

constexpr int kW = qv::WindowPicture::kWidth;
constexpr int kH = qv::WindowPicture::kHeight;

// Two pictures that differ in every pixel.
struct Frames {
  std::vector<uint16_t> a = std::vector<uint16_t>(kW * kH);
  std::vector<uint16_t> b = std::vector<uint16_t>(kW * kH);
  Frames() {
    for (size_t i = 0; i < a.size(); ++i) {
      a[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
      b[i] = static_cast<uint16_t>(~a[i]);
    }
  }
};
const Frames frames;

qv::SdlPlatform* OpenWindow() {
  static qv::MenuLabelFace labels;
  static std::unique_ptr<qv::SdlPlatform> platform;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string error;
    auto p = std::make_unique<qv::SdlPlatform>(labels);
    if (p->Open(error) && p->CreateMainWindow("WindowPresent")) {
      p->ShowMainWindow();
      platform = std::move(p);
    } else {
      std::fprintf(stderr, "WindowPresent: no window (%s)\n",
                   error.empty() ? SDL_GetError() : error.c_str());
    }
  }
  return platform.get();
}

// Lets the window settle at its new size.
void Settle(qv::SdlPlatform& p) {
  for (int i = 0; i < 20; ++i) {
    (void)p.HasMessage();
    SDL_Delay(10);
  }
  qv::Message m;
  while (p.TakeMessage(m)) {
  }
}

// steps 0: full screen.
bool SizeWindow(qv::SdlPlatform& p, int steps) {
  if (steps == 0) {
    // Without a window manager the X window keeps its size in full screen, and the server would
    // copy no more of a frame than that: the window takes the whole screen first.
    int w = 0;
    int h = 0;
    p.DesktopSize(w, h);
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, w, h);
    Settle(p);
    if (!p.EnterFullScreen()) return false;
  } else {
    p.LeaveFullScreen();
    Settle(p);
    p.SetWindowScale(qv::WindowScale{steps, false, qv::PictureFilter::Sharp});
  }
  Settle(p);
  return true;
}

// The window's drawable size now; the backend's window is the process's first.
size_t OutputBytes() {
  int w = 0;
  int h = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(1)) SDL_GetWindowSizeInPixels(window, &w, &h);
  return static_cast<size_t>(w) * h * 4;
}

void BM_Present(benchmark::State& state) {
  qv::SdlPlatform* p = OpenWindow();
  if (p == nullptr || !SizeWindow(*p, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no window of that size on this display");
    return;
  }
  bool second = false;
  for (auto _ : state) {
    p->Present((second ? frames.b : frames.a).data(), kW, 0, 0, kW, kH, 0, 0);
    second = !second;
  }
  state.counters["output_MB"] = static_cast<double>(OutputBytes()) / 1e6;
  // Without a renderer of the window's own, the backend draws in the window's surface.
  SDL_RendererInfo info;
  SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(1));
  if (renderer == nullptr) {
    state.SetLabel("surface");
  } else if (SDL_GetRendererInfo(renderer, &info) == 0) {
    state.SetLabel(info.name);
  }
}
BENCHMARK(BM_Present)->Name("Present/1x")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present)->Name("Present/2x")->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present)->Name("Present/fullscreen")->Arg(0)->Unit(benchmark::kMicrosecond);

// The display's part of a present: the window's surface, already drawn, shown again whole. What
// a present costs beyond it is the backend's own drawing.
void BM_SurfaceUpdate(benchmark::State& state) {
  qv::SdlPlatform* p = OpenWindow();
  if (p == nullptr || !SizeWindow(*p, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no window of that size on this display");
    return;
  }
  SDL_Window* window = SDL_GetWindowFromID(1);
  if (SDL_GetRenderer(window) != nullptr) {
    state.SkipWithError("the window is drawn by a renderer, not in its surface");
    return;
  }
  p->Present(frames.a.data(), kW, 0, 0, kW, kH, 0, 0);
  for (auto _ : state) {
    if (SDL_UpdateWindowSurface(window) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
  }
  state.counters["output_MB"] = static_cast<double>(OutputBytes()) / 1e6;
}
BENCHMARK(BM_SurfaceUpdate)->Name("SurfaceUpdate/1x")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceUpdate)->Name("SurfaceUpdate/2x")->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceUpdate)
    ->Name("SurfaceUpdate/fullscreen")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// A memcpy of the window's output at each size; the window is sized first, as above.
void BM_MemcpyOutput(benchmark::State& state) {
  qv::SdlPlatform* p = OpenWindow();
  if (p == nullptr || !SizeWindow(*p, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no window of that size on this display");
    return;
  }
  const size_t bytes = OutputBytes();
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_MemcpyOutput)->Name("MemcpyOutput/1x")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOutput)->Name("MemcpyOutput/2x")->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOutput)->Name("MemcpyOutput/fullscreen")->Arg(0)->Unit(benchmark::kMicrosecond);

// The window picture's compare and copy of a whole changed frame.
void BM_PictureCopy(benchmark::State& state) {
  qv::WindowPicture picture;
  bool second = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        picture.Copy((second ? frames.b : frames.a).data(), kW, 0, 0, kW, kH, 0, 0));
    second = !second;
  }
}
BENCHMARK(BM_PictureCopy)->Name("PictureCopy/changed")->Unit(benchmark::kMicrosecond);

// The same frame again: every row compared, nothing copied.
void BM_PictureCopySame(benchmark::State& state) {
  qv::WindowPicture picture;
  (void)picture.Copy(frames.a.data(), kW, 0, 0, kW, kH, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(picture.Copy(frames.a.data(), kW, 0, 0, kW, kH, 0, 0));
  }
}
BENCHMARK(BM_PictureCopySame)->Name("PictureCopy/same")->Unit(benchmark::kMicrosecond);

// The peers: a memcmp of every row (to its end, the rows being equal) and a memcpy of them.
void BM_CompareAndCopyPeer(benchmark::State& state) {
  std::vector<uint16_t> to(frames.a);
  const bool copy = state.range(0) != 0;
  for (auto _ : state) {
    for (int row = 0; row < kH; ++row) {
      const uint16_t* from = frames.a.data() + row * kW;
      benchmark::DoNotOptimize(std::memcmp(from, to.data() + row * kW, kW * 2));
      if (copy) std::memcpy(to.data() + row * kW, from, kW * 2);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CompareAndCopyPeer)->Name("MemcmpRows")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompareAndCopyPeer)
    ->Name("MemcmpAndMemcpyRows")
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QV_PACING", "off", 1);
  return qvbench::RunWithTable(argc, argv,
                               {{"Present/1x/1", "MemcpyOutput/1x/1", 2},
                                {"Present/2x/2", "MemcpyOutput/2x/2", 2},
                                {"Present/fullscreen/0", "MemcpyOutput/fullscreen/0", 2},
                                // The display's own copy, which no drawing of ours can spare.
                                {"SurfaceUpdate/1x/1", "MemcpyOutput/1x/1", 0},
                                {"SurfaceUpdate/2x/2", "MemcpyOutput/2x/2", 0},
                                {"SurfaceUpdate/fullscreen/0", "MemcpyOutput/fullscreen/0", 0},
                                {"PictureCopy/changed", "MemcmpAndMemcpyRows/1", 1},
                                // Rows that did not change cost their compare and nothing more: the
                                // same time, within the noise of a run.
                                {"PictureCopy/same", "MemcmpRows/0", 1.05}});
}
