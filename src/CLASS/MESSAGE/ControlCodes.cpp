// Looking up the control codes of message text.
#include "CLASS/MESSAGE/ControlCodes.h"

#include <algorithm>

namespace qv {

// Byte pairs are matched against kControlCodes; UndrawnBytes uses the matched row's length to step
// over a whole code, and ControlArgument reads the digits behind one.
const ControlCodeRow* FindControlCode(uint8_t first, uint8_t second) {
  for (const ControlCodeRow& row : kControlCodes) {
    if (first == static_cast<uint8_t>(row.bytes[0]) && second == static_cast<uint8_t>(row.bytes[1]))
      return &row;
  }
  return nullptr;
}

std::string UndrawnBytes(const std::string& text) {
  std::string undrawn;
  for (size_t i = 0; i < text.size();) {
    // Two-byte characters are tested first, so that a trail byte is not taken for the start of a
    // code.
    if (IsSjisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) {
      i += 2;
      continue;
    }
    const uint8_t next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
    const ControlCodeRow* code = FindControlCode(static_cast<uint8_t>(text[i]), next);
    const size_t step = code != nullptr ? static_cast<size_t>(code->Length()) : 1;
    if (step == 1 && text[i] != ' ' && text[i] != '\t') undrawn += text[i];
    i += step;
  }
  return undrawn;
}

int32_t ControlArgument(const QVString& s, int32_t p, const ControlCodeRow& row) {
  const int32_t start = p + 2;
  // The clamp keeps the count inside the text: a 4-digit argument with 1 byte left reads 1.
  return s.Substring(start, std::clamp(s.Length() - start, 0, row.digits)).ToInt();
}

}  // namespace qv
