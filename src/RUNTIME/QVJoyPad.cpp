// The joypad: axis centres, the dead zone near each end, and buttons 1 to 4.
#include "RUNTIME/QVJoyPad.h"

#include "RUNTIME/Input.h"

namespace qv {

namespace {
// Axes always span 0 ... 65535 at the seam.
constexpr uint32_t kAxisMin = 0;
constexpr uint32_t kAxisMax = 65535;
// The stick counts as pushed only within this distance of an end.
constexpr int32_t kEndZone = 2500;
}  // namespace

QVJoyPad::QVJoyPad()
    : centreX(static_cast<int32_t>(kAxisMin + (kAxisMax - kAxisMin) / 2)),
      centreY(static_cast<int32_t>(kAxisMin + (kAxisMax - kAxisMin) / 2)) {}

uint8_t QVJoyPad::Read() {
  anyButton = 0;
  uint8_t bits = 0;
  if (!Host().ReadJoystick(info)) return 0;
  dx = static_cast<int32_t>(info.x) - centreX;
  dy = static_cast<int32_t>(info.y) - centreY;
  if (dx < -(centreX - kEndZone)) {
    bits |= kInputLeft;
  } else if (dx > centreX - kEndZone) {
    bits |= kInputRight;
  }
  if (dy < -(centreY - kEndZone)) {
    bits |= kInputUp;
  } else if (dy > centreY - kEndZone) {
    bits |= kInputDown;
  }
  static constexpr uint8_t kButtonBits[] = {kInputEnter, kInputEsc, kInputCtrl, kInputSpace};
  for (int b = 0; b < 4; ++b) {
    if ((info.buttons & (1u << b)) != 0) {
      bits |= kButtonBits[b];
      anyButton = 1;
    }
  }
  return bits;
}

void CreateJoyPad() {
  if (input.joyPad == nullptr) input.joyPad = new QVJoyPad;
}

void DestroyJoyPad() {
  delete input.joyPad;
  input.joyPad = nullptr;
}

}  // namespace qv
