// ArgRanges: the words and numbers of the command table's ranges.
#include "CLASS/SCRIPT/ArgRanges.h"

#include <climits>

namespace qv {

std::string RangeWords(const ArgRange& range) {
  if (range.low == INT32_MIN) return "above " + std::to_string(range.high);
  return "outside " + std::to_string(range.low) + ".." + std::to_string(range.high);
}

int32_t CountedAs(const ArgRange& range, int32_t n) {
  if (range.effect == OutOfRange::Wraps) return n & 0xff;
  return n < range.low ? range.low : range.high;
}

bool ReadsAsNumber(const QVString& argument) {
  const char first = argument.ByteAt(0);
  return (first >= '0' && first <= '9') || first == '-';
}

}  // namespace qv
