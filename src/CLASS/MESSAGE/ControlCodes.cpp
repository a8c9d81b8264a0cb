// Looking up the control codes of message text.
#include "CLASS/MESSAGE/ControlCodes.h"

#include <algorithm>

namespace qv {

const ControlCodeRow* FindControlCode(uint8_t first, uint8_t second) {
  for (const ControlCodeRow& row : kControlCodes) {
    if (first == static_cast<uint8_t>(row.bytes[0]) && second == static_cast<uint8_t>(row.bytes[1]))
      return &row;
  }
  return nullptr;
}

int32_t ControlArgument(const QVString& s, int32_t p, const ControlCodeRow& row) {
  const int32_t start = p + 2;
  return s.Substring(start, std::clamp(s.Length() - start, 0, row.digits)).ToInt();
}

}  // namespace qv
