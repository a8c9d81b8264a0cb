// One frame of a cross-fade and of a rule wipe on every blit path, beside memcpy of a frame,
// pixman's OVER of a frame, the memory traffic of the frame alone and the plain per-pixel formula
// the frames compute (which the run checks they match).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "BenchTable.h"
#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVEffect16.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "PixmanPeer.h"

namespace {

constexpr int kW = qv::QVEffect16::kWidth;
constexpr int kH = qv::QVEffect16::kHeight;
constexpr uint8_t kLevel = 100;

struct Frames {
  qv::QVDIBBuf16 from, to, out;
  std::unique_ptr<qv::QVEffect16> effect;
  Frames() {
    qv::BuildBlendTables();
    effect = std::make_unique<qv::QVEffect16>();
    std::mt19937 rng(3);
    for (qv::QVDIBBuf16* s : {&from, &to, &out}) {
      s->Create(kW, kH, 0);
      for (int i = 0; i < kW * kH; ++i) s->Pixels()[i] = static_cast<uint16_t>(rng());
    }
    // A rule of soft diagonal bands, as wipe images are.
    std::vector<uint8_t> file = {110, 0, 0, 0, 0x80, 2, 0, 0, 0xE0, 1, 0, 0};
    file.resize(12 + 768);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) file.push_back(static_cast<uint8_t>((x + y) / 4));
    }
    qv::QVMemoryStream rule;
    rule.Write(file.data(), static_cast<int32_t>(file.size()));
    effect->LoadRule(rule);
  }
};

Frames& F() {
  static Frames frames;
  return frames;
}

// The formula of one checkerboard half, pixel by pixel through the multiplication table.
void PlainHalf(const uint16_t* f, const uint16_t* t, uint16_t* o, uint8_t parity,
               const uint8_t* weightOf, const uint8_t* rule) {
  for (int y = 0; y < kH; ++y) {
    for (int x = (parity + y) & 1; x < kW; x += 2) {
      const int i = y * kW + x;
      const uint8_t w = rule != nullptr ? weightOf[rule[i]] : weightOf[0];
      const auto mix = [w](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(qv::Mul(static_cast<uint8_t>(255 - w), a) + qv::Mul(w, b));
      };
      o[i] = qv::PackRGB565(mix(qv::Red8(f[i]), qv::Red8(t[i])),
                            mix(qv::Green8(f[i]), qv::Green8(t[i])),
                            mix(qv::Blue8(f[i]), qv::Blue8(t[i])));
    }
  }
}

void RuleWeights(uint8_t* weight) {
  for (int r = 0; r < 256; ++r) weight[r] = qv::ClampTable[2 * kLevel - r];
}

void BM_MemcpyFrame(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    std::memcpy(f.out.Pixels(), f.from.Pixels(), kW * kH * 2);
    benchmark::DoNotOptimize(f.out.Pixels());
  }
}

// What a frame moves with no arithmetic: every pixel of from, to, out and (for a wipe) the rule
// read, and out written, since a checkerboard half shares each cache line with the other half.
// However fast a frame's arithmetic, it cannot run below this. The loops take the widest vectors
// the processor has, as the frames do.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void MoveFrameMemory(const uint16_t* from, const uint16_t* to, const uint8_t* rule, uint16_t* out) {
  if (rule == nullptr) {
    for (int i = 0; i < kW * kH; ++i) out[i] = static_cast<uint16_t>(out[i] ^ from[i] ^ to[i]);
    return;
  }
  for (int i = 0; i < kW * kH; ++i) {
    out[i] = static_cast<uint16_t>(out[i] ^ from[i] ^ to[i] ^ rule[i]);
  }
}

void BM_TrafficFrame(benchmark::State& state, bool wipe) {
  Frames& f = F();
  for (auto _ : state) {
    MoveFrameMemory(f.from.Pixels(), f.to.Pixels(), wipe ? f.effect->Rule() : nullptr,
                    f.out.Pixels());
    benchmark::DoNotOptimize(f.out.Pixels());
  }
}

bool UsePath(benchmark::State& state, qv::BlitPath path) {
  if (qv::SetBlitPath(path)) return true;
  state.SkipWithError("this CPU lacks the path");
  return false;
}

// A premultiplied a8r8g8b8 frame of mixed opacity drawn over the r5g6b5 frame.
void BM_PixmanOverFrame(benchmark::State& state) {
  Frames& f = F();
  std::mt19937 rng(4);
  std::vector<uint32_t> argb(kW * kH);
  for (uint32_t& p : argb) {
    const uint32_t a = rng() & 255;
    const uint32_t c = rng();
    p = a << 24 | ((c >> 16 & 255) * a / 255) << 16 | ((c >> 8 & 255) * a / 255) << 8 |
        (c & 255) * a / 255;
  }
  qvbench::PixmanOver over(argb.data(), f.out.Pixels(), kW, kH);
  for (auto _ : state) {
    over.Draw();
    benchmark::ClobberMemory();
  }
}

void BM_CrossFadeFrame(benchmark::State& state, qv::BlitPath path) {
  if (!UsePath(state, path)) return;
  Frames& f = F();
  for (auto _ : state) {
    f.effect->CrossFadeFrame(f.from, f.to, f.out, kLevel);
    benchmark::DoNotOptimize(f.out.Pixels());
  }
}

void BM_CrossFadePlainFormula(benchmark::State& state) {
  Frames& f = F();
  const uint8_t weight[1] = {kLevel};
  for (auto _ : state) {
    PlainHalf(f.from.Pixels(), f.to.Pixels(), f.out.Pixels(), 0, weight, nullptr);
    benchmark::DoNotOptimize(f.out.Pixels());
  }
}

void BM_RuleFrame(benchmark::State& state, qv::BlitPath path) {
  if (!UsePath(state, path)) return;
  Frames& f = F();
  for (auto _ : state) {
    f.effect->RuleFrame(f.from, f.to, f.out, kLevel);
    benchmark::DoNotOptimize(f.out.Pixels());
  }
}

void BM_RulePlainFormula(benchmark::State& state) {
  Frames& f = F();
  uint8_t weight[256];
  RuleWeights(weight);
  for (auto _ : state) {
    PlainHalf(f.from.Pixels(), f.to.Pixels(), f.out.Pixels(), 0, weight, f.effect->Rule());
    benchmark::DoNotOptimize(f.out.Pixels());
  }
}

// The frames and the formula must agree, or the figures compare different work.
void BM_CheckFramesMatchTheFormula(benchmark::State& state, qv::BlitPath path) {
  if (!UsePath(state, path)) return;
  Frames& f = F();
  qv::QVDIBBuf16 expected;
  expected.Create(kW, kH, 0);
  uint8_t weight[256];
  RuleWeights(weight);
  const uint8_t fadeWeight[1] = {kLevel};
  for (auto _ : state) {
    for (int kind = 0; kind < 2; ++kind) {
      std::memcpy(expected.Pixels(), f.out.Pixels(), kW * kH * 2);
      const uint8_t parity =
          kind == 0 ? qv::screenState.crossFadeParity : qv::screenState.ruleParity;
      if (kind == 0) {
        f.effect->CrossFadeFrame(f.from, f.to, f.out, kLevel);
        PlainHalf(f.from.Pixels(), f.to.Pixels(), expected.Pixels(), parity, fadeWeight, nullptr);
      } else {
        f.effect->RuleFrame(f.from, f.to, f.out, kLevel);
        PlainHalf(f.from.Pixels(), f.to.Pixels(), expected.Pixels(), parity, weight,
                  f.effect->Rule());
      }
      if (std::memcmp(expected.Pixels(), f.out.Pixels(), kW * kH * 2) != 0) {
        state.SkipWithError("a frame differs from the formula");
        return;
      }
    }
  }
}

#define QV_PATHS(fn, ...)                                        \
  BENCHMARK_CAPTURE(fn, plain, qv::BlitPath::Table) __VA_ARGS__; \
  BENCHMARK_CAPTURE(fn, sse2, qv::BlitPath::Sse2) __VA_ARGS__;   \
  BENCHMARK_CAPTURE(fn, avx2, qv::BlitPath::Avx2) __VA_ARGS__;   \
  BENCHMARK_CAPTURE(fn, avx512, qv::BlitPath::Avx512) __VA_ARGS__

BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_PixmanOverFrame);
BENCHMARK_CAPTURE(BM_TrafficFrame, fade, false);
BENCHMARK_CAPTURE(BM_TrafficFrame, rule, true);
QV_PATHS(BM_CrossFadeFrame);
BENCHMARK(BM_CrossFadePlainFormula);
QV_PATHS(BM_RuleFrame);
BENCHMARK(BM_RulePlainFormula);
QV_PATHS(BM_CheckFramesMatchTheFormula, ->Iterations(1));

}  // namespace

int main(int argc, char** argv) {
  // The goals are the fastest path's this CPU has, which is the one a game draws on.
  const qv::BlitPath fastest = qv::ActiveBlitPath();
  std::vector<qvbench::Comparison> rows;
  struct Kind {
    const char* frame;
    const char* traffic;
  };
  for (const Kind& kind : {Kind{"BM_CrossFadeFrame", "BM_TrafficFrame/fade"},
                           Kind{"BM_RuleFrame", "BM_TrafficFrame/rule"}}) {
    for (qv::BlitPath path : qv::kBlitPaths) {
      const std::string figure = std::string(kind.frame) + "/" + qv::BlitPathName(path);
      const bool goal = path == fastest;
      rows.push_back({figure, "BM_MemcpyFrame", goal ? 3.0 : 0});
      rows.push_back({figure, "BM_PixmanOverFrame", goal ? 0.2 : 0});
      if (goal) rows.push_back({figure, kind.traffic});
    }
    rows.push_back({kind.traffic, "BM_MemcpyFrame"});
  }
  return qvbench::RunWithTable(argc, argv, rows);
}
