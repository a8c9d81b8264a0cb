// AsyncKeys: the polled keys as a backend tracks them for AsyncKeyState: held now, and pressed
// since the previous query of that key.
#pragma once

#include <array>
#include <cstddef>

#include "PLATFORM/Platform.h"

namespace qv {

class AsyncKeys {
 public:
  // A press; with hold set the key also stays held until Release.
  void Press(Key key, bool hold);
  void Release(Key key);
  // 0x8000 while held, | 1 when pressed since the previous query, which this one forgets.
  int Query(Key key);

 private:
  struct State {
    bool held = false;
    bool pressed = false;
  };
  std::array<State, static_cast<size_t>(Key::Count)> keys_{};
};

}  // namespace qv
