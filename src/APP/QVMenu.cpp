// The menu bar's tree.
#include "APP/QVMenu.h"

namespace qv {

// Builds the menu bar's whole tree from the leaves up: small lambdas make a command, a drop-down
// and a run of radio items, and one nested return expression joins them. Nothing is checked here;
// LoadSettings checks items by id afterwards, and ToggleSetting and ChooseSetting change them. The
// order of radio labels matters, because ChooseSetting turns an id back into a choice by its
// distance from the group's first id.
std::vector<MenuItem> QVMenu() {
  const auto command = [](const char* text, int id) { return MenuItem{text, id, false, {}}; };
  const auto dropDown = [](const char* text, std::vector<MenuItem> children) {
    // Drop-downs share id 0, which no kMenu constant uses, so none can be mistaken for a command.
    return MenuItem{text, 0, false, std::move(children)};
  };
  // Radio items with consecutive ids from first, one per label.
  const auto choices = [&](std::initializer_list<const char*> labels, int first) {
    std::vector<MenuItem> items;
    for (const char* label : labels) {
      // The count runs on the lambda's own copy of first: the four text speeds get 131, 132, 133
      // and 134.
      items.push_back(command(label, first++));
      items.back().radio = true;
    }
    return items;
  };
  const auto volume = [&](const char* text, int first) {
    // These labels must match kPercentSteps in Settings.cpp step for step: with first 151, "50 %"
    // gets id 153, whose index 2 selects the value 50.
    return dropDown(text, choices({"0 %", "25 %", "50 %", "75 %", "100 %"}, first));
  };
  return {
      dropDown(
          "設定(&O)",
          {
              dropDown("サウンド",
                       {command("ＢＧＭ", kMenuBgm), command("効果音", kMenuSoundEffects),
                        command("音声", kMenuVoices)}),
              dropDown("音量", {volume("ＢＧＭ", kMenuBgmVolume), volume("効果音", kMenuSeVolume),
                                volume("音声", kMenuVoiceVolume)}),
              dropDown("グラフィック",
                       {command("エフェクト", kMenuEffects),
                        command("ウィンドウに合わせて拡大", kMenuFit),
                        dropDown("拡大の補間",
                                 choices({"ニアレスト", "シャープ", "スムーズ"}, kMenuFilter))}),
              dropDown("文字の速さ", choices({"遅い", "普通", "速い", "瞬間"}, kMenuTextSpeed)),
              dropDown("自動送りの速さ", choices({"遅い", "普通", "速い"}, kMenuAutoSpeed)),
              dropDown("その他", {command("ジョイパッド", kMenuJoypad),
                                  command("ページをクリップボードへ", kMenuClipboard),
                                  command("音声読み上げ", kMenuSpeech)}),
              MenuItem{},
              command("バージョン情報", kMenuVersion),
          }),
      dropDown("機能(&F)",
               {
                   command("クイックセーブ  F5", kMenuQuickSave),
                   command("クイックロード  F9", kMenuQuickLoad),
                   command("ロード...", kMenuLoad),
                   MenuItem{},
                   command("バックログ", kMenuBacklog),
                   command("自動送り", kMenuAutoAdvance),
                   command("シーンスキップ", kMenuSceneSkip),
                   MenuItem{},
                   command("前のページに戻る", kMenuBackPage),
                   command("前の選択肢に戻る", kMenuBackChoice),
                   MenuItem{},
                   command("スクリーンショット  F12", kMenuScreenshot),
                   command("データフォルダを開く", kMenuOpenDataFolder),
               }),
      command("画面切り替え(&S)", kMenuDisplayMode),
      command("終了(&X)", kMenuExit),
  };
}

}  // namespace qv
