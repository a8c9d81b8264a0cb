// No Ogg encoder on Windows: libvorbisenc does not cross-build from Debian's packages, so
// placeholder sounds are made by the Linux build.
#include "OggEncode.h"

namespace qvtool {

std::vector<uint8_t> EncodeOggVorbis(int, int, int, int, const std::function<float(int, int)>&) {
  return {};
}

}  // namespace qvtool
