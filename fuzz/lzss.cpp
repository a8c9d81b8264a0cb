// Fuzz target: the LZSS decoder alone, on arbitrary compressed bytes (its size agrees with
// LzssDecodedSize however the output buffer grows) and on arbitrary data it must give back
// after LzssEncode.
#include "CLASS/SYSTEM/Lzss.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Decodes with a buffer that starts at start bytes and grows only when asked.
std::vector<uint8_t> Decode(const uint8_t* in, size_t size, size_t start) {
  uint8_t ring[qv::kLzssWindow];
  std::memset(ring, ' ', qv::kLzssStart);
  std::memset(ring + qv::kLzssStart, 0, qv::kLzssWindow - qv::kLzssStart);
  qv::LzssDecoder decoder(in, size, ring);
  std::vector<uint8_t> out(start);
  while (!decoder.Decode(out.data(), out.size())) out.resize(decoder.Needed());
  out.resize(decoder.Written());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> small = Decode(data, size, 0);
  if (small.size() != qv::LzssDecodedSize(data, size)) std::abort();
  const std::vector<uint8_t> large = Decode(data, size, 18 * size + qv::kLzssSlack + 1);
  if (large != small) std::abort();
  const std::vector<uint8_t> packed = qv::LzssEncode(data, size);
  const std::vector<uint8_t> back = Decode(packed.data(), packed.size(), 0);
  if (back.size() != size || (size > 0 && std::memcmp(back.data(), data, size) != 0)) std::abort();
  return 0;
}
