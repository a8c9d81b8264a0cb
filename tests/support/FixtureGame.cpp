// Pictures, scripts and game folders for the tests.
#include "support/FixtureGame.h"

#include <stdexcept>

#include "CLASS/SCREEN/QVDIB16.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qvtest {

std::vector<uint8_t> QvgBytes(uint8_t type, int32_t width, int32_t height,
                              const std::function<Rgb(int)>& paletteOf,
                              const std::function<uint8_t(int, int)>& indexOf,
                              const std::function<uint8_t(int, int)>& alphaOf) {
  std::vector<uint8_t> f = {110, type, 0, 0};
  for (int32_t v : {width, height}) {
    for (int k = 0; k < 4; ++k) {
      f.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    }
  }
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = paletteOf(i);
  for (const Rgb& c : palette) f.push_back(c.r);
  for (const Rgb& c : palette) f.push_back(c.g);
  for (const Rgb& c : palette) f.push_back(c.b);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) f.push_back(indexOf(x, y));
  }
  if (type == 1) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) f.push_back(alphaOf ? alphaOf(x, y) : 0);
    }
  }
  return f;
}

std::vector<uint8_t> SolidQvg(int32_t width, int32_t height, Rgb colour, int alpha) {
  return QvgBytes(
      alpha < 0 ? 0 : 1, width, height, [&](int) { return colour; },
      [](int, int) { return uint8_t{0}; }, [&](int, int) { return static_cast<uint8_t>(alpha); });
}

std::vector<uint8_t> RuleQvg(const std::function<uint8_t(int, int)>& ruleOf) {
  return QvgBytes(
      0, 640, 480,
      [](int i) {
        const auto v = static_cast<uint8_t>(i);
        return Rgb{v, v, v};
      },
      ruleOf);
}

Rgb Shown(Rgb colour) {
  const uint16_t p = qv::PackRGB565(colour.r, colour.g, colour.b);
  return {qv::Red8(p), qv::Green8(p), qv::Blue8(p)};
}

std::string ScriptBytes(const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& line : utf8Lines) {
    bool ok = false;
    bytes += qv::Utf8ToSjis(line, &ok) + "\r\n";
    if (!ok) throw std::runtime_error("text has no Shift-JIS form: " + line);
  }
  return bytes + "\r\n";
}

}  // namespace qvtest
