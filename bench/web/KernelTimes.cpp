// The cross-fade frame and the alpha blit of a 640x480 frame on each blit path of this build,
// timed without Google Benchmark (which the web build lacks): one line per path and kernel,
// "KERNEL PATH MICROSECONDS", the median of several rounds. scripts/bench runs it natively and
// under node and sets the figures side by side.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kRounds = 15;
constexpr int kFramesPerRound = 20;

template <typename Frame>
double MedianMicroseconds(Frame&& frame) {
  std::vector<double> rounds;
  for (int r = 0; r < kRounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerRound; ++i) frame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    rounds.push_back(took.count() / kFramesPerRound);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[rounds.size() / 2];
}

}  // namespace

int main() {
  qv::BuildBlendTables();
  std::mt19937 rng(3);
  std::vector<uint16_t> from(kW * kH), to(kW * kH), out(kW * kH);
  std::vector<uint8_t> alpha(kW * kH);
  for (int i = 0; i < kW * kH; ++i) {
    from[i] = static_cast<uint16_t>(rng());
    to[i] = static_cast<uint16_t>(rng());
    alpha[i] = static_cast<uint8_t>(rng());
  }
  unsigned check = 0;
  for (const qv::BlitPath path : qv::kBlitPaths) {
    if (!qv::SetBlitPath(path)) continue;
    const qv::BlitKernels& kernels = qv::ActiveKernels();
    const double fade = MedianMicroseconds([&] {
      for (int parity = 0; parity < 2; ++parity) {
        kernels.checkerFrame({from.data(), to.data(), nullptr, out.data(), kW, kH, parity, 100});
      }
    });
    check += out[12345];
    const qv::RowKernel blend = kernels.rows[static_cast<int>(qv::BlendOp::Alpha)];
    const double blit = MedianMicroseconds([&] {
      for (int y = 0; y < kH; ++y) {
        blend(from.data() + y * kW, alpha.data() + y * kW, out.data() + y * kW, kW, 0);
      }
    });
    check += out[23456];
    std::printf("cross-fade %s %.1f\nalpha-blit %s %.1f\n", qv::BlitPathName(path), fade,
                qv::BlitPathName(path), blit);
  }
  std::fprintf(stderr, "(%u)\n", check);  // keeps the frames from being optimised away
  return 0;
}
