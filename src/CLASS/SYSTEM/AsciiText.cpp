// ASCII case folding and decimal numbers.
#include "CLASS/SYSTEM/AsciiText.h"

namespace qv {

// Compares text byte by byte after a length check, and parses numbers digit by digit.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool ParseDecimal(std::string_view s, uint32_t limit, uint32_t& out) {
  // Ten digits reach at most 9999999999, too big for 32 bits but not for v, so the limit test sees
  // the true value.
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > limit) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace qv
