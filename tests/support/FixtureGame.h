// Fixture games for the tests: .qvg pictures made in code, scripts written as UTF-8 and stored
// as Shift-JIS, a game folder in a TempDir, and headless runs of it with their screenshots and
// trace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace qvtest {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A .qvg file of type 0 (opaque) or 1 (with the alpha plane from alphaOf, 0 opaque .. 255
// invisible; all 0 when alphaOf is empty), palette entry i being paletteOf(i), index bytes from
// indexOf(x, y).
std::vector<uint8_t> QvgBytes(uint8_t type, int32_t width, int32_t height,
                              const std::function<Rgb(int)>& paletteOf,
                              const std::function<uint8_t(int, int)>& indexOf,
                              const std::function<uint8_t(int, int)>& alphaOf = nullptr);
// A picture of one colour: opaque (type 0) when alpha is negative, else type 1 with every pixel
// at that transparency.
std::vector<uint8_t> SolidQvg(int32_t width, int32_t height, Rgb colour, int alpha = -1);
// A 640x480 rule image whose threshold at (x, y) is ruleOf(x, y).
std::vector<uint8_t> RuleQvg(const std::function<uint8_t(int, int)>& ruleOf);

// The colour a picture pixel of this colour shows: each channel cut to RGB565 and widened again.
Rgb Shown(Rgb colour);

// UTF-8 lines as a script file: Shift-JIS, CR LF after every line and one more, so the last
// line is read. Throws when a character has no Shift-JIS form.
std::string ScriptBytes(const std::vector<std::string>& utf8Lines);

}  // namespace qvtest
