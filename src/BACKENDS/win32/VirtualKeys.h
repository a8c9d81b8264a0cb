// VirtualKeys: the polled keys as Windows' virtual keys, and Enter kept from the game while it
// is part of Alt+Enter.
#pragma once

#include <functional>

#include "PLATFORM/Platform.h"

namespace qv {

// The virtual-key code of a key; 0 for none.
int VirtualKeyOf(Key key);

class VirtualKeys {
 public:
  // GetAsyncKeyState: 0x8000 while held, | 1 when pressed since the previous query.
  using AsyncState = std::function<int(int virtualKey)>;

  // Alt+Enter came (WM_SYSKEYDOWN): that press of Enter is the display's, not the game's.
  void AltEnterPressed() { enterTaken_ = true; }
  // The key's state as the game polls it. Enter reads as up while Alt is held, and after an
  // Alt+Enter until Enter has been let go, even when Alt is let go first.
  int Query(Key key, const AsyncState& async);

 private:
  bool enterTaken_ = false;
};

}  // namespace qv
