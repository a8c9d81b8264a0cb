// Fuzzes Evaluate and Condition on arbitrary text over a few declared variables.
#include <cstdint>

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVGroup6.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  static qv::QVGroup6* variables = [] {
    auto* g = new qv::QVGroup6;
    for (int32_t kind = 1; kind <= 5; ++kind) {
      const char name[2] = {static_cast<char>('a' + kind - 1), 0};
      g->Names().Insert(name, kind, kind);
    }
    qv::VariableStore().SetInt(1, INT32_MIN);
    qv::VariableStore().SetFlag(2, true);
    qv::VariableStore().SetString(3, "-12x");
    qv::VariableStore().SetGlobalInt(4, -1);
    return g;
  }();
  // The first byte picks the entry point; the text stops at a NUL as script arguments do.
  const qv::QVString text(reinterpret_cast<const char*>(data + 1), static_cast<int32_t>(size - 1));
  if (data[0] & 1) {
    variables->Evaluate(text);
  } else {
    variables->Condition(text);
  }
  return 0;
}
