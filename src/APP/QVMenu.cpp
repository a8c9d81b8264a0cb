// The menu bar's tree.
#include "APP/QVMenu.h"

namespace qv {

std::vector<MenuItem> QVMenu() {
  const auto command = [](const char* text, int id) { return MenuItem{text, id, false, {}}; };
  const auto dropDown = [](const char* text, std::vector<MenuItem> children) {
    return MenuItem{text, 0, false, std::move(children)};
  };
  return {
      dropDown("設定(&O)",
               {
                   dropDown("サウンド",
                            {command("ＢＧＭ", kMenuBgm), command("効果音", kMenuSoundEffects),
                             command("音声", kMenuVoices)}),
                   dropDown("グラフィック", {command("エフェクト", kMenuEffects)}),
                   dropDown("その他", {command("ジョイパッド", kMenuJoypad)}),
                   MenuItem{},
                   command("バージョン情報", kMenuVersion),
               }),
      command("画面切り替え(&S)", kMenuDisplayMode),
      command("終了(&X)", kMenuExit),
  };
}

}  // namespace qv
