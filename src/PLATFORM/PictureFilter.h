// PictureFilter: how a window scales its 640x480 picture, by the names System.ini gives them, and
// the two steps a filter takes at a scale.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

// Nearest: every window pixel takes its nearest picture pixel. Smooth: filtered throughout.
// Sharp: scaled by the largest whole step first, each picture pixel a square of its own, and only
// what is left filtered, so text stays crisp at any size.
enum class PictureFilter : uint8_t { Nearest, Sharp, Smooth };

// In the order of the menu's choices.
inline constexpr std::array<std::string_view, 3> kPictureFilterNames = {"nearest", "sharp",
                                                                        "smooth"};

std::string_view NameOf(PictureFilter filter);
// The filter a name stands for (case-blind); false for any other text.
[[nodiscard]] bool PictureFilterNamed(std::string_view name, PictureFilter& out);

struct ScalingSteps {
  int whole = 1;        // the whole step taken first, without filtering (1: none)
  bool smooth = false;  // what is left of the scale after it is filtered
};
// The steps of the filter at a scale (window pixels per picture pixel).
ScalingSteps StepsOf(PictureFilter filter, double scale);

}  // namespace qv
