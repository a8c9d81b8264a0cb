// Cutting and escaping values for messages.
#include "APP/ShownValue.h"

#include <cstdio>

namespace qv {

// Walks the bytes, counts a character at each one that does not continue a UTF-8 sequence, and
// copies or escapes it.
std::string ShownValue(std::string_view value) {
  std::string shown;
  size_t characters = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    const bool continuation = (byte & 0xC0) == 0x80;
    // The count is compared before it grows, so 80 characters pass and the 81st ends the text;
    // continuation bytes skip the test, so no sequence is cut.
    if (!continuation && characters++ == kShownCharacters) return shown + "...";
    if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += value[i];
    }
  }
  return shown;
}

}  // namespace qv
