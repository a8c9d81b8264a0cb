// Fuzzes the interpreter: a fuzzed script's declaration run (groups 0, 5, 6 and 8), then the
// same from a program counter taken from the input, as a damaged save would leave it.
#include <cstdint>

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "RUNTIME/Random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  qv::CreateVariableStore();
  qv::SeedRandomWith(1);
  qv::QVScript script;
  qv::QVMemoryStream source;
  source.Write(data, static_cast<int32_t>(size));
  script.LoadScript(source);
  script.RunDeclarations();
  if (size >= 2) {
    script.Text().SetPosition(data[0] | data[1] << 8);
    script.SetStatus(qv::ScriptStatus::Run);
    script.RunDeclarations();
  }
  return 0;
}
