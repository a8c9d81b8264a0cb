// The XInput controller, loaded at run time so that the player starts where no XInput is.
#include "BACKENDS/win32/XInputPad.h"

#include <windows.h>
#include <xinput.h>

namespace qv {

// Read looks for an XInput DLL on its first call, asks it for controller 0 and hands the raw state
// to ReadingOfXInput, which shifts the signed stick values to 0..65535 and lets a pressed cross
// direction override the stick on its axis. The module stays loaded until the destructor, because
// getState_ points into it.
JoystickReading ReadingOfXInput(uint16_t buttons, int16_t thumbX, int16_t thumbY) {
  JoystickReading out;
  out.x = static_cast<uint32_t>(int32_t{thumbX} + 32768);
  // Subtracting turns the axis over, as XInput counts up as positive: 32767 gives 0 and -32768
  // gives 65535.
  out.y = static_cast<uint32_t>(32767 - int32_t{thumbY});
  if ((buttons & XINPUT_GAMEPAD_DPAD_LEFT) != 0) out.x = 0;
  if ((buttons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0) out.x = 65535;
  if ((buttons & XINPUT_GAMEPAD_DPAD_UP) != 0) out.y = 0;
  if ((buttons & XINPUT_GAMEPAD_DPAD_DOWN) != 0) out.y = 65535;
  const uint16_t faces[] = {XINPUT_GAMEPAD_A, XINPUT_GAMEPAD_B, XINPUT_GAMEPAD_X, XINPUT_GAMEPAD_Y};
  for (int b = 0; b < 4; ++b) {
    if ((buttons & faces[b]) != 0) out.buttons |= 1u << b;
  }
  return out;
}

XInputPad::~XInputPad() {
  if (library_ != nullptr) FreeLibrary(static_cast<HMODULE>(library_));
}

bool XInputPad::Read(JoystickReading& out) {
  if (!looked_) {
    // Set before the search, so that a failed one is not repeated on later calls.
    looked_ = true;
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
      HMODULE module = LoadLibraryW(name);
      if (module == nullptr) continue;
      FARPROC proc = GetProcAddress(module, "XInputGetState");
      if (proc == nullptr) {
        FreeLibrary(module);
        continue;
      }
      library_ = module;
      getState_ = reinterpret_cast<GetState>(reinterpret_cast<void*>(proc));
      break;
    }
  }
  if (getState_ == nullptr) return false;
  XINPUT_STATE state{};
  if (getState_(0, &state) != ERROR_SUCCESS) return false;
  out = ReadingOfXInput(state.Gamepad.wButtons, state.Gamepad.sThumbLX, state.Gamepad.sThumbLY);
  return true;
}

}  // namespace qv
