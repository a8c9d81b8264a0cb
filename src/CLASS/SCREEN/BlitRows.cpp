// Choosing the row kernels for this CPU.
#include "CLASS/SCREEN/BlitRows.h"

namespace qv {

namespace {

const BlitKernels& KernelsOf(BlitPath path) {
  switch (path) {
    case BlitPath::Sse2: return Sse2Kernels();
    case BlitPath::Avx2: return Avx2Kernels();
    default: return TableKernels();
  }
}

BlitPath Fastest() {
  if (BlitPathSupported(BlitPath::Avx2)) return BlitPath::Avx2;
  if (BlitPathSupported(BlitPath::Sse2)) return BlitPath::Sse2;
  return BlitPath::Table;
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
    default: return "plain";
  }
}

void ChooseBlitPath(std::string_view name, std::string& note) {
  note.clear();
  for (BlitPath path : {BlitPath::Table, BlitPath::Sse2, BlitPath::Avx2}) {
    if (name != BlitPathName(path)) continue;
    if (SetBlitPath(path)) return;
    (void)SetBlitPath(Fastest());
    note = std::string(name) + ": this processor lacks it; the " + BlitPathName(Fastest()) +
           " path is used";
    return;
  }
  (void)SetBlitPath(Fastest());
  note = std::string(name) + " is not plain, sse2 or avx2; the " + BlitPathName(Fastest()) +
         " path is used";
}

RowKernel ActiveRowKernel(BlendOp op) { return Current().kernels->rows[static_cast<int>(op)]; }

const BlitKernels& ActiveKernels() { return *Current().kernels; }

}  // namespace qv
