// The blend tables, filled at start-up.
#include "CLASS/SCREEN/BlendTables.h"

namespace qv {

namespace {
// One entry for each sum from -255 to 510: 255 + 1 + 510 = 766.
uint8_t clampStorage[766];
}

uint8_t MulTable[256][256];
// Shifted by 255, so ClampTable[-255] is clampStorage[0] and negative indexes stay inside.
const uint8_t* const ClampTable = clampStorage + 255;

void BuildBlendTables() {
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; ++j) MulTable[i][j] = static_cast<uint8_t>(i * j / 255);
  }
  for (int v = -255; v <= 510; ++v) {
    clampStorage[v + 255] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
}

}  // namespace qv
