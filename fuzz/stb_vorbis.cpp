// Fuzzes the Ogg decoder as the Windows and web builds make it, over stb_vorbis: each input is a
// stream opened from a file (read in place, as stored archive entries are) and from memory (as
// compressed entries are), decoded to its end within a bound, rewound and decoded again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CLASS/SOUND/VorbisReader.h"
#include "DecodeStream.h"

namespace {

// The memory path through the reader itself: the decoder reaches it only through an archive.
void DecodeFromMemory(const uint8_t* data, size_t size) {
  static qv::VorbisReader reader;
  qv::QVMemoryStream& memory = reader.Memory();
  memory.Clear();
  memory.Write(data, static_cast<int32_t>(size));
  if (!reader.OpenMemory()) return;
  static int16_t buffer[4096];
  for (int pass = 0; pass < 2; ++pass) {
    for (int call = 0; call < 400; ++call) {
      int channels = 0;
      int64_t rate = 0;
      const int n = reader.Read(buffer, static_cast<int>(sizeof buffer), channels, rate);
      if (n <= 0) break;
      if (channels < 1 || rate < 1 || n * channels > static_cast<int>(sizeof buffer / 2)) {
        std::abort();  // past the room given
      }
    }
    if (!reader.SeekStart()) break;
  }
  reader.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  DecodeFromMemory(data, size);
  qvfuzz::OpenAndDecode(data[size / 2] % qv::kOggStreams, std::vector<uint8_t>(data, data + size));
  return 0;
}
