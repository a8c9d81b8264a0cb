// The Win32 window's present of one whole frame, every pixel changed, through StretchDIBits at
// 1x, 2x and full screen, each beside a memcpy of the window's client area in 32-bit pixels;
// frames unpaced. Built by the Windows build and run under Wine by scripts/bench.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../TableLine.h"
#include "BACKENDS/win32/Win32Platform.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr double kSeconds = 1;

double NowUs() {
  // Counter ticks per microsecond, queried once on the first call: a 10 MHz counter gives 10, so
  // 50 ticks read as 5 µs.
  static const double perUs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1e6;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / perUs;
}

// Runs step again and again for about kSeconds; microseconds per run.
template <class Step>
double Time(Step step) {
  // Three untimed runs first, so that one-off costs of the first calls stay out of the average.
  for (int i = 0; i < 3; ++i) step();
  const double start = NowUs();
  int runs = 0;
  while (NowUs() - start < kSeconds * 1e6) {
    step();
    ++runs;
  }
  // The clock is read again here because the last step may end past kSeconds; its full time
  // belongs to the runs counted.
  return (NowUs() - start) / runs;
}

// Drains the window's messages for 300 ms, so that the work a change of size sets off is handled
// before the timing rather than during it.
void Settle(qv::Win32Platform& p) {
  const double until = NowUs() + 300000;
  qv::Message m;
  while (NowUs() < until) {
    while (p.TakeMessage(m)) {
    }
    Sleep(10);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: Win32Present\nTimes the Win32 window's present at 1x, 2x and full screen "
        "beside a memcpy of its client area, and prints one table line for each.\n");
    return 0;
  }
  // Set before the platform is constructed and opened, so that the setting is in place whenever it
  // is read.
  _putenv("QV_PACING=off");
  qv::Win32Platform p;
  std::string error;
  if (!p.Open(error) || !p.CreateMainWindow("Win32Present")) {
    std::fprintf(stderr, "Win32Present: no window: %s\n", error.c_str());
    return 1;
  }
  p.ShowMainWindow();
  std::vector<uint16_t> a(kW * kH);
  std::vector<uint16_t> b(kW * kH);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    // The complement differs from a at every pixel, so alternating the two buffers changes the
    // whole picture on each present.
    b[i] = static_cast<uint16_t>(~a[i]);
  }
  HWND window = FindWindowW(L"vns110", nullptr);
  const struct {
    const char* name;
    int steps;  // 0: full screen
  } sizes[] = {{"1x", 1}, {"2x", 2}, {"fullscreen", 0}};
  std::printf("%s\n", qvbench::TableHeader());
  for (const auto& size : sizes) {
    if (size.steps == 0) {
      if (!p.EnterFullScreen()) continue;
    } else {
      p.SetWindowScale(qv::WindowScale{size.steps, false, qv::PictureFilter::Sharp});
    }
    // The client area is measured only after the new size has settled, since the memcpy's length
    // comes from it: 1280x960 gives 4,915,200 bytes.
    Settle(p);
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    const size_t bytes = static_cast<size_t>(client.right - client.left) *
                         static_cast<size_t>(client.bottom - client.top) * 4;
    bool second = false;
    const double present = Time([&] {
      p.Present((second ? b : a).data(), kW, 0, 0, kW, kH, 0, 0);
      second = !second;
    });
    std::vector<uint8_t> from(bytes, 1);
    std::vector<uint8_t> to(bytes, 2);
    const double copy = Time([&] {
      std::memcpy(to.data(), from.data(), bytes);
      // Nothing reads the copy, so this empty asm claims to use it and keeps the compiler from
      // dropping the memcpy.
      __asm__ __volatile__("" : : "r"(to.data()) : "memory");
    });
    const double ratio = present / copy;
    // A present of 3000 µs beside a copy of 1500 µs is a ratio of 2 and still met; a miss is only
    // printed and leaves the exit code at 0.
    std::printf("%s\n", qvbench::TableLine(std::string("Win32 present/") + size.name, present,
                                           "memcpy of the client", copy, ratio, "<= 2",
                                           ratio <= 2 ? "met" : "MISSED")
                            .c_str());
  }
  p.LeaveFullScreen();
  p.DestroyMainWindow();
  return 0;
}
