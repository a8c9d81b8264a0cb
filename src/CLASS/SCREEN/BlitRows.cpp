// Choosing the row kernels for this CPU.
#include "CLASS/SCREEN/BlitRows.h"

namespace qv {

namespace {

BlitPath activePath = BlitPath::Table;
const BlitKernels* active = &TableKernels();

}  // namespace

bool BlitPathSupported(BlitPath path) { return path == BlitPath::Table; }

bool SetBlitPath(BlitPath path) {
  if (!BlitPathSupported(path)) return false;
  activePath = path;
  active = &TableKernels();
  return true;
}

BlitPath ActiveBlitPath() { return activePath; }

RowKernel ActiveRowKernel(BlendOp op) { return active->rows[static_cast<int>(op)]; }

}  // namespace qv
