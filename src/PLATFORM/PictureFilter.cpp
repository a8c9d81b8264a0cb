// The picture filters' names and steps.
#include "PLATFORM/PictureFilter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qv {

// The enumerator's value is the index, so the name table must keep the enum's order;
// PictureFilterNamed casts back the same way.
std::string_view NameOf(PictureFilter filter) {
  return kPictureFilterNames[static_cast<size_t>(filter)];
}

bool PictureFilterNamed(std::string_view name, PictureFilter& out) {
  for (size_t i = 0; i < kPictureFilterNames.size(); ++i) {
    const std::string_view known = kPictureFilterNames[i];
    // Only the given name is lowered, so the table's entries must stay lower-case; lengths must
    // match too.
    const bool same =
        std::equal(name.begin(), name.end(), known.begin(), known.end(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (same) {
      out = static_cast<PictureFilter>(i);
      return true;
    }
  }
  return false;
}

ScalingSteps StepsOf(PictureFilter filter, double scale) {
  const double whole = std::floor(scale);
  switch (filter) {
    case PictureFilter::Nearest: return {1, false};
    case PictureFilter::Smooth: return {1, scale != 1};
    case PictureFilter::Sharp: break;
  }
  // Whole scales need no filtering (3 gives {1, false}); below 2 no larger whole step fits (1.5
  // gives {1, true}), while 2.5 goes on to {2, true}.
  if (scale == whole || scale < 2) return {1, scale != whole};
  return {static_cast<int>(whole), true};
}

}  // namespace qv
