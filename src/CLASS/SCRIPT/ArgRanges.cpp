// ArgRanges: the words and numbers of the command table's ranges.
#include "CLASS/SCRIPT/ArgRanges.h"

#include <climits>

namespace qv {

// Words a range for messages, leaving out an end open at INT32_MIN or INT32_MAX, and works out
// what an outside number counts as.
std::string RangeWords(const ArgRange& range) {
  if (range.low == INT32_MIN) return "above " + std::to_string(range.high);
  if (range.high == INT32_MAX) return "below " + std::to_string(range.low);
  return "outside " + std::to_string(range.low) + ".." + std::to_string(range.high);
}

// Expects n outside the range: an inside one would clamp to high. Wrapping turns 300 into 44.
int64_t CountedAs(const ArgRange& range, int32_t n) {
  if (range.effect == OutOfRange::Wraps) return n & 0xff;
  if (range.effect == OutOfRange::Unsigned) return static_cast<uint32_t>(n);
  return n < range.low ? range.low : range.high;
}

// Only the first byte decides, so "-" alone passes.
bool ReadsAsNumber(const QVString& argument) {
  const char first = argument.ByteAt(0);
  return (first >= '0' && first <= '9') || first == '-';
}

}  // namespace qv
