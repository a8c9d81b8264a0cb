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
// Radio groups, each the first id of consecutive choices: text speed 131 to 134, auto-advance
// speed 141 to 143, and the volume of music, effects and voices in five steps each.
inline constexpr int kMenuTextSpeed = 131;
inline constexpr int kMenuAutoSpeed = 141;
inline constexpr int kMenuBgmVolume = 151;
inline constexpr int kMenuSeVolume = 161;
inline constexpr int kMenuVoiceVolume = 171;
inline constexpr int kMenuFit = 181;  // the window's picture scales freely
// How the picture is scaled: nearest, sharp and smooth, in the order of kPictureFilterNames.
inline constexpr int kMenuFilter = 182;
// 機能(&F)
inline constexpr int kMenuQuickSave = 201;
inline constexpr int kMenuQuickLoad = 202;
inline constexpr int kMenuLoad = 203;
inline constexpr int kMenuBacklog = 204;
inline constexpr int kMenuAutoAdvance = 205;
inline constexpr int kMenuSceneSkip = 206;
inline constexpr int kMenuScreenshot = 207;
inline constexpr int kMenuBackPage = 208;
inline constexpr int kMenuBackChoice = 209;
inline constexpr int kMenuOpenDataFolder = 210;  // the saves' folder in the file manager
// 設定 > その他: each completed page to the clipboard, and read aloud.
inline constexpr int kMenuClipboard = 221;
inline constexpr int kMenuSpeech = 222;

// The bar as the host draws it, every item unchecked: 設定(&O) with the sound, volume, graphics
// (with the scaling's filter),
// text speed, auto-advance speed and other sub-menus, a separator and the version item; 機能(&F)
// with the quick save and load, the load screen, the reading aids, going back, the screenshot
// and the data folder; then
// 画面切り替え(&S) and 終了(&X).
std::vector<MenuItem> QVMenu();

}  // namespace qv
