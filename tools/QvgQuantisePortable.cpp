// No quantiser where libimagequant is not built (Windows, the web): pictures of more than 256
// colours are encoded on Linux.
#include "QvgQuantise.h"

namespace qvtool {

bool Quantise(std::vector<uint8_t>&, int, int, Indexed&, std::string& error) {
  error = "more than 256 colours: this build has no quantiser, encode the picture on Linux";
  return false;
}

}  // namespace qvtool
