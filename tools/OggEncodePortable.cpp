// No Ogg encoder where libvorbisenc is not built (Windows, the web): placeholder sounds are made
// by the Linux build.
#include "OggEncode.h"

namespace qvtool {

std::vector<uint8_t> EncodeOggVorbis(int, int, int, int, const std::function<float(int, int)>&) {
  return {};
}

}  // namespace qvtool
