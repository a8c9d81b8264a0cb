// Fuzzes the script compiler on arbitrary bytes and reads every record of the result back.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  qv::QVText text;
  qv::QVMemoryStream source;
  source.Write(data, static_cast<int32_t>(size));
  text.Compile(source, [&](const qv::CompiledLine& line) {
    Check(line.length <= 1023 && line.length <= line.fullLength);
    Check(line.start <= line.end && static_cast<size_t>(line.end) < size);
    Check(line.line[line.length] == 0);
  });

  // The bytecode is a chain of records that ends with the six zero bytes of the end record.
  const qv::QVMemoryStream& bytecode = text.Bytecode();
  const int32_t n = bytecode.Size();
  Check(n >= 6);
  static const uint8_t kEnd[6] = {};
  Check(std::memcmp(bytecode.Data() + n - 6, kEnd, 6) == 0);
  Check(text.GetPosition() == 0);
  while (true) {
    const int32_t at = text.GetPosition();
    text.Fetch();
    if (qv::Is(text.GetGroup(), text.GetCode(), qv::command::kEndRecord)) {
      Check(at == n - 6);
      break;
    }
    // Every other record is a command of the table, the text and close records among them.
    Check(qv::FindCommand(text.GetGroup(), text.GetCode()) != nullptr);
    Check(text.GetPosition() > at);
  }
  // Every indexed scene starts a 場面番号 record.
  for (int32_t scene = 0; scene < qv::QVText::kSceneCount; ++scene) {
    const uint32_t offset = text.SceneOffset(scene);
    if (offset == 0) continue;
    text.JumpToScene(scene);
    text.Fetch();
    Check(qv::StartsScene(text.GetGroup(), text.GetCode()));
  }
  return 0;
}
