// Fuzz target: slot and global files as the engine reads them, header, slot body and global body.
#include "GAME/SaveData.h"

#include <cstddef>
#include <cstdint>

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace {

// Each reader unscrambles the stream in place, so each gets the bytes afresh.
void Load(qv::QVMemoryStream& stream, const uint8_t* data, size_t size) {
  stream.Clear();
  stream.Write(data, static_cast<int32_t>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  static qv::QVMemoryStream stream;
  static qv::QVFlag store;
  qv::SaveHeader header;
  Load(stream, data, size);
  (void)qv::ReadSaveHeader(stream, header);
  Load(stream, data, size);
  if (qv::ReadSaveData(stream, store)) {
    (void)store.GetPageText();
    (void)store.GetLoopSeName();
  }
  Load(stream, data, size);
  (void)qv::ReadGlobalData(stream, store);
  return 0;
}
