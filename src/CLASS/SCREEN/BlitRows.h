// Row kernels of the blends, with the runtime choice between the table path and SIMD paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// One blend per member family; the level-less ones ignore the level argument.
enum class BlendOp : uint8_t { Blend, Alpha, AlphaLevel, Add, AddLevel, Sub, SubLevel };
constexpr int kBlendOpCount = 7;

// Blends n source pixels s (with their transparency bytes a; Blend reads no a) into n destination
// pixels d. Source and destination never overlap.
using RowKernel = void (*)(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n,
                           uint8_t level);

constexpr int32_t kGatherSlack = 16;

// The sampling of a zoomed row, made once for every row of a blit: pixel i takes source column
// columns[i], the columns not decreasing. A path that gathers by byte shuffles keeps beside them,
// for each group of kGroup pixels, the first column of the window of kGroup source pixels the
// group samples (-1 when it spreads wider) and the shuffle controls that pick its pixels and
// transparencies out of that window.
struct GatherPlan {
  static constexpr int32_t kPixels = 2048;
  static constexpr int32_t kGroup = 8;
  int32_t n = 0;
  int32_t columns[kPixels];
  int32_t window[kPixels / kGroup];
  alignas(16) uint8_t pixelPick[kPixels / kGroup][2 * kGroup];
  uint8_t alphaPick[kPixels / kGroup][kGroup];
};

// pixels[i] = s[columns[i]] and alpha[i] = a[columns[i]] for n columns, one by one.
void GatherColumns(const uint16_t* s, const uint8_t* a, const int32_t* columns, uint16_t* pixels,
                   uint8_t* alpha, int32_t n);

// One checkerboard half of a transition frame of width x height pixels without row padding: the
// pixels with (x + y) % 2 == parity of out become, per channel, mul(255 - w, from) + mul(w, to),
// where w is the level, or with a rule clamp(2 * level - the pixel's rule value). The other
// pixels of out are not touched.
struct CheckerFrame {
  const uint16_t* from;
  const uint16_t* to;
  const uint8_t* rule;  // null for a cross-fade
  uint16_t* out;
  int32_t width;
  int32_t height;
  int parity;
  uint8_t level;
};

// The plain path is the reference; the others must give identical bytes.
enum class BlitPath : uint8_t { Table, Sse2, Avx2, Avx512, Wasm128 };
// Every path of this build's processor, slowest first.
#if defined(__wasm__)
constexpr BlitPath kBlitPaths[] = {BlitPath::Table, BlitPath::Wasm128};
#else
constexpr BlitPath kBlitPaths[] = {BlitPath::Table, BlitPath::Sse2, BlitPath::Avx2,
                                   BlitPath::Avx512};
#endif

struct BlitKernels {
  RowKernel rows[kBlendOpCount];
  // Rewrites n pixels with colour effect 0 (monochrome), 1 (sepia), 2 (invert) or
  // 3 (monochrome-invert); other types change nothing.
  void (*colourEffect)(uint16_t* p, int32_t n, int type);
  // Each channel c of n pixels becomes mul(keep, c) + add; with a mask, only pixels whose mask
  // pixel has a red level below threshold change.
  void (*tint)(uint16_t* p, const uint16_t* mask, int32_t n, uint8_t keep, uint8_t addRed,
               uint8_t addGreen, uint8_t addBlue, uint8_t threshold);
  // Completes a plan whose n and columns are set, for this path's gather.
  void (*planGather)(GatherPlan& plan);
  // pixels[i] = s[columns[i]] and alpha[i] = a[columns[i]] for the plan's n pixels. A path may
  // read up to kGatherSlack bytes past the last addressed pixel and byte, so callers pass rows
  // that have them inside their surface.
  void (*gather)(const uint16_t* s, const uint8_t* a, const GatherPlan& plan, uint16_t* pixels,
                 uint8_t* alpha);
  // out[i] = floor(a[i] * b[i] / 255) as the path computes it inside its kernels, so that its
  // identity with MulTable can be checked for every pair.
  void (*mul)(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t n);
  void (*checkerFrame)(const CheckerFrame& frame);
};

// The table path's transition frame, with tables built per frame.
void TableCheckerFrame(const CheckerFrame& frame);

const BlitKernels& TableKernels();
// The SIMD paths' kernels; call them only where BlitPathSupported says so.
const BlitKernels& Sse2Kernels();
const BlitKernels& Avx2Kernels();
const BlitKernels& Avx512Kernels();
const BlitKernels& Wasm128Kernels();
// False when this CPU cannot run the path.
bool BlitPathSupported(BlitPath path);
// Chooses the kernels every blit uses; false (and no change) for an unsupported path. At start
// the fastest supported path is active.
[[nodiscard]] bool SetBlitPath(BlitPath path);
BlitPath ActiveBlitPath();
// The paths' names for QV_BLIT_PATH and traces: "plain", "sse2", "avx2", "avx512", "wasm128".
const char* BlitPathName(BlitPath path);
// Makes the named path active; a name that is none of them, or a path this CPU lacks, leaves the
// fastest supported one active and says so in note (empty otherwise).
void ChooseBlitPath(std::string_view name, std::string& note);
RowKernel ActiveRowKernel(BlendOp op);
const BlitKernels& ActiveKernels();

}  // namespace qv
