// Choosing the row kernels for this CPU.
#include "CLASS/SCREEN/BlitRows.h"

#include <iterator>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace qv {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// The system saves the opmask and all 512 bits of the 32 vector registers (XCR0 bits 5 to 7)
// beside the SSE and AVX state (bits 1 and 2) across a switch of threads.
bool SystemSavesZmm() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) return false;
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 0xE6) == 0xE6;
}
#endif

const BlitKernels& KernelsOf(BlitPath path) {
  switch (path) {
    case BlitPath::Sse2: return Sse2Kernels();
    case BlitPath::Avx2: return Avx2Kernels();
    case BlitPath::Avx512: return Avx512Kernels();
    case BlitPath::Wasm128: return Wasm128Kernels();
    default: return TableKernels();
  }
}

BlitPath Fastest() {
  BlitPath fastest = BlitPath::Table;
  for (BlitPath path : kBlitPaths) {
    if (BlitPathSupported(path)) fastest = path;
  }
  return fastest;
}

// "plain, sse2, avx2 or avx512" (this build's paths).
std::string PathNames() {
  std::string names;
  for (BlitPath path : kBlitPaths) {
    if (!names.empty()) names += path == kBlitPaths[std::size(kBlitPaths) - 1] ? " or " : ", ";
    names += BlitPathName(path);
  }
  return names;
}

// Chosen on first use, so blits during static initialisation find it too.
struct Active {
  BlitPath path;
  const BlitKernels* kernels;
};
Active& Current() {
  static Active active = {Fastest(), &KernelsOf(Fastest())};
  return active;
}

}  // namespace

bool BlitPathSupported(BlitPath path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case BlitPath::Sse2: return __builtin_cpu_init(), __builtin_cpu_supports("sse2");
    case BlitPath::Avx2: return __builtin_cpu_init(), __builtin_cpu_supports("avx2");
    case BlitPath::Avx512:
      // Its rows' ends and the zoom's gather take the AVX2 kernels.
      return __builtin_cpu_init(), __builtin_cpu_supports("avx2") &&
                                       __builtin_cpu_supports("avx512bw") &&
                                       __builtin_cpu_supports("avx512vl") && SystemSavesZmm();
#endif
#if defined(__wasm__)
    // The web build compiles its kernels for SIMD128, which every browser it serves runs.
    case BlitPath::Wasm128: return true;
#endif
    case BlitPath::Table: return true;
    default: return false;
  }
}

bool SetBlitPath(BlitPath path) {
  if (!BlitPathSupported(path)) return false;
  Current() = {path, &KernelsOf(path)};
  return true;
}

BlitPath ActiveBlitPath() { return Current().path; }

const char* BlitPathName(BlitPath path) {
  switch (path) {
    case BlitPath::Sse2: return "sse2";
    case BlitPath::Avx2: return "avx2";
    case BlitPath::Avx512: return "avx512";
    case BlitPath::Wasm128: return "wasm128";
    default: return "plain";
  }
}

void ChooseBlitPath(std::string_view name, std::string& note) {
  note.clear();
  for (BlitPath path : kBlitPaths) {
    if (name != BlitPathName(path)) continue;
    if (SetBlitPath(path)) return;
    (void)SetBlitPath(Fastest());
    note = std::string(name) + ": this processor lacks it; the " + BlitPathName(Fastest()) +
           " path is used";
    return;
  }
  (void)SetBlitPath(Fastest());
  note = std::string(name) + " is not " + PathNames() + "; the " + BlitPathName(Fastest()) +
         " path is used";
}

RowKernel ActiveRowKernel(BlendOp op) { return Current().kernels->rows[static_cast<int>(op)]; }

const BlitKernels& ActiveKernels() { return *Current().kernels; }

}  // namespace qv
