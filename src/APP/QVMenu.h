// QVMenu: the menu bar's items and their command ids.
#pragma once

#include <vector>

#include "PLATFORM/Platform.h"

namespace qv {

inline constexpr int kMenuDisplayMode = 105;
inline constexpr int kMenuBgm = 107;
inline constexpr int kMenuSoundEffects = 108;
inline constexpr int kMenuVoices = 109;
inline constexpr int kMenuEffects = 111;
inline constexpr int kMenuJoypad = 113;
inline constexpr int kMenuVersion = 115;
inline constexpr int kMenuExit = 119;

// The bar as the host draws it, every item unchecked: 設定(&O) with the sound, graphics and other
// sub-menus, a separator and the version item, then 画面切り替え(&S) and 終了(&X).
std::vector<MenuItem> QVMenu();

}  // namespace qv
