// The intro and the title menu (scenes 0 and 1): the title's one region.
#pragma once

#include <cstdint>

namespace qv {

// The start button's region, id 0; the three buttons below it have none.
inline constexpr int32_t kStartLeft = 194;
inline constexpr int32_t kStartTop = 175;
inline constexpr int32_t kStartRight = 431;
inline constexpr int32_t kStartBottom = 231;

}  // namespace qv
